"""The design table of the thirty levels: the one place a level's content is decided.

Each row: the level, the powers its track calls for, its rivals, its intended race length (in
seconds, for the reference racer below) and its track, the pieces in order. In the track a number
is a straight of that many units, and `length:lanes` one with a brick in each lane named
(0, 1, 2 for x = -3, 0, 3), spread evenly along it; the first straight's bricks lie ahead of
the racer's start. assets/scenes/README.md shows the same table and the curve's reasons.
"""
import re

from .common import RACER_START_Z
from .track import piece_length

# The powers an obstacle calls for; a gate only steers.
POWER_OF = {"Pool": "Swim", "WallRow": "Strong", "Climb": "Climb", "MonkeyBars": "Climb",
            "Bridge": "Fly", "Hurdle": "Fly", "HackingSpot": "Science", "Gate": None}
OBSTACLE_POWERS = ("Swim", "Climb", "Fly", "Strong", "Science")

# Levels whose rivals draw no speed part (the rivals' no-speed rule): long straights, so the
# player's speed parts tell.
NO_SPEED_LEVELS = (2, 3, 10, 13)

# level: (powers, rivals, intended seconds, track)
LEVELS = {
    # The tutorial: walls only, for the strong body and the sport legs it has the player pick.
    1: ("Strong", 2, 11, "20:1102 WallRow 8:001 WallRow 10:2112 Finish"),
    # One new obstacle alone, with long runs for the no-speed rule.
    2: ("Swim", 2, 15, "20:1021 16:22 Pool 24:0110 Pool 16:21 Finish"),
    3: ("Climb", 2, 16, "20:0121 16:00 Climb 24:2112 Climb 16:10 Finish"),
    4: ("Swim Climb Strong", 2, 17, "20:1201 Pool 8:11 WallRow 8:0 Climb 8:22 Pool 10:101 Finish"),
    5: ("Fly", 2, 11, "20:2110 Bridge 12:01 Bridge 12:212 Finish"),
    6: ("Swim Climb Fly Strong", 3, 21,
         "20:0211 Bridge 8:10 Pool 8:2 WallRow 8:01 Climb 8:12 Bridge 8:001 Finish"),
    # Science once its bar can show (packet 4, earned after level 6).
    7: ("Science", 3, 13, "20:1120 HackingSpot 14:021 HackingSpot 14:1201 Finish"),
    8: ("Fly", 3, 10, "20:2011 Hurdle 10:12 Hurdle 10:0 Hurdle 12:1021 Finish"),
    9: ("Swim Climb Fly Strong Science", 3, 21,
         "20:1021 Hurdle 8:21 HackingSpot 8:0 WallRow 8:12 Pool 8:10 Climb 8:202 Finish"),
    10: ("Climb", 3, 15, "20:0112 16:11 MonkeyBars 24:2002 MonkeyBars 20:121 Finish"),
    11: ("", 3, 11, "20:1201 Gate 10:20 Gate 10:02 Gate 12:1102 Finish"),
    # From here: 40 to 90 seconds, four or five powers, gates mixed in.
    12: ("Swim Climb Fly Strong Science", 3, 42,
         "20:1210 Pool 20:01 MonkeyBars 20:2 Gate 6:11 HackingSpot 20:20 Bridge 20:1 WallRow 20:02 "
         "Hurdle 20:12 Climb 20:121 Finish"),
    13: ("Swim Climb Fly Strong", 4, 41,
         "20:2101 40:0220 Pool 40:1 Climb 40:2112 WallRow 40:00 Bridge 40:1201 Finish"),
    14: ("Swim Climb Fly Strong", 4, 42,
         "20:0112 WallRow 16:20 Climb 16:1 Bridge 16:02 Gate 6:11 Pool 16:0 Hurdle 16:21 "
         "MonkeyBars 16:1 WallRow 16:2 Pool 16:012 Finish"),
    15: ("Swim Climb Fly Strong Science", 4, 43,
         "20:1021 HackingSpot 16:01 Hurdle 16:2 Pool 16:10 Gate 6:22 Climb 16:0 WallRow 16:11 "
         "Bridge 16:20 HackingSpot 16:1 Hurdle 16:121 Finish"),
    16: ("Swim Climb Fly Strong", 4, 42,
         "20:2110 Bridge 16:01 Pool 16:21 MonkeyBars 16:0 WallRow 16:12 Gate 6:20 Hurdle 16:1 "
         "Climb 16:02 Pool 16:11 WallRow 16:201 Finish"),
    17: ("Climb Fly Strong Science", 4, 43,
         "20:0121 Climb 14:10 HackingSpot 14:2 Hurdle 14:01 WallRow 14:21 Gate 6:1 MonkeyBars "
         "14:02 Bridge 14:10 HackingSpot 14:2 WallRow 16:112 Finish"),
    18: ("Swim Climb Fly Strong Science", 4, 46,
         "20:1201 Pool 14:0 Bridge 14:21 HackingSpot 14:1 Climb 14:02 Gate 6:20 WallRow 14:1 "
         "Hurdle 14:11 MonkeyBars 14:0 Pool 14:21 WallRow 16:102 Finish"),
    19: ("Swim Climb Fly Strong Science", 4, 47,
         "20:2011 HackingSpot 14:12 WallRow 14:0 Pool 14:21 Climb 14:1 Gate 6:02 Bridge 14:20 "
         "Hurdle 14:1 HackingSpot 14:10 MonkeyBars 14:2 WallRow 16:011 Finish"),
    20: ("Swim Climb Fly Strong", 4, 49,
         "20:0112 Climb 14:21 Pool 14:0 WallRow 14:12 Bridge 14:1 Gate 6:20 MonkeyBars 14:02 "
         "Hurdle 14:11 Pool 14:0 WallRow 14:21 Climb 14:1 Bridge 16:202 Finish"),
    21: ("Swim Climb Fly Strong Science", 5, 51,
         "20:1021 Bridge 14:0 HackingSpot 14:21 Pool 14:1 WallRow 14:02 Gate 6:11 Climb 14:2 "
         "Hurdle 14:10 HackingSpot 14:0 MonkeyBars 14:21 WallRow 14:1 Pool 16:012 Finish"),
    22: ("Swim Climb Fly Strong Science", 5, 55,
         "20:2101 WallRow 14:1 Hurdle 14:02 Climb 14:20 HackingSpot 14:1 Pool 14:11 Gate 6:0 "
         "Bridge 14:21 MonkeyBars 14:1 WallRow 14:02 HackingSpot 14:20 Hurdle 14:1 Pool 16:121 "
         "Finish"),
    23: ("Swim Climb Fly Strong", 5, 58,
         "20:0211 Pool 14:1 Climb 14:20 Bridge 14:01 WallRow 14:2 Gate 6:11 Hurdle 14:0 MonkeyBars "
         "14:21 Pool 14:1 WallRow 14:02 Climb 14:10 Bridge 14:2 WallRow 14:1 Hurdle 16:201 Finish"),
    24: ("Swim Climb Fly Strong Science", 5, 67,
         "20:1120 HackingSpot 14:0 Bridge 14:21 Pool 14:1 MonkeyBars 14:02 WallRow 14:20 Gate 6:1 "
         "Climb 14:11 Hurdle 14:0 HackingSpot 14:21 Pool 14:1 WallRow 14:02 Bridge 14:10 Gate 6:2 "
         "MonkeyBars 14:01 WallRow 16:121 Finish"),
    25: ("Swim Climb Fly Strong Science", 5, 69,
         "20:2011 Climb 14:1 WallRow 14:02 HackingSpot 14:20 Hurdle 14:1 Pool 14:11 Gate 6:0 "
         "Bridge 14:21 MonkeyBars 14:1 HackingSpot 14:02 WallRow 14:20 Pool 14:1 Climb 14:11 "
         "Hurdle 14:0 WallRow 14:21 Bridge 16:012 Finish"),
    26: ("Swim Climb Fly Strong Science", 5, 75,
         "20:0121 WallRow 14:1 Pool 14:02 Bridge 14:20 HackingSpot 14:1 Climb 14:11 Gate 6:0 "
         "Hurdle 14:21 MonkeyBars 14:1 WallRow 14:02 Pool 14:20 HackingSpot 14:1 Bridge 14:11 Gate "
         "6:0 Climb 14:21 WallRow 14:1 Hurdle 14:02 Pool 16:120 Finish"),
    27: ("Swim Climb Fly Strong Science", 5, 81,
         "20:1201 HackingSpot 14:0 Hurdle 14:21 Climb 14:1 WallRow 14:02 Pool 14:20 Gate 6:1 "
         "Bridge 14:11 MonkeyBars 14:0 HackingSpot 14:21 WallRow 14:1 Pool 14:02 Climb 14:20 Gate "
         "6:1 Hurdle 14:11 WallRow 14:0 Bridge 14:21 HackingSpot 14:1 MonkeyBars 16:012 Finish"),
    28: ("Swim Climb Fly Strong Science", 5, 86,
         "20:2110 Pool 14:0 WallRow 14:21 HackingSpot 14:1 Bridge 14:02 Climb 14:20 Gate 6:1 "
         "Hurdle 14:11 WallRow 14:0 MonkeyBars 14:21 Pool 14:1 HackingSpot 14:02 Bridge 14:20 Gate "
         "6:1 WallRow 14:11 Climb 14:0 Hurdle 14:21 Pool 14:1 WallRow 14:02 HackingSpot 16:101 "
         "Finish"),
    29: ("Swim Climb Fly Strong Science", 5, 85,
         "20:0211 Bridge 14:1 HackingSpot 14:20 WallRow 14:02 Climb 14:1 Pool 14:11 Gate 6:0 "
         "Hurdle 14:21 MonkeyBars 14:1 WallRow 14:02 HackingSpot 14:20 Pool 14:1 Bridge 14:11 Gate "
         "6:0 Climb 14:21 Hurdle 14:02 HackingSpot 14:20 MonkeyBars 14:1 Pool 14:11 WallRow 16:210 "
         "Finish"),
    30: ("Swim Climb Fly Strong Science", 5, 88,
         "20:1021 WallRow 14:0 Pool 14:21 HackingSpot 14:1 Climb 14:02 Bridge 14:20 Gate 6:1 "
         "Hurdle 14:11 WallRow 14:0 MonkeyBars 14:21 HackingSpot 14:1 Pool 14:02 Climb 14:20 "
         "Bridge 14:11 WallRow 14:0 HackingSpot 14:21 Hurdle 14:1 Pool 14:02 MonkeyBars 14:20 "
         "WallRow 16:121 Finish"),
}

FIRST_BRICK_Z = 12.0  # the first straight's bricks lie ahead of the racer's start

# The race-length estimate for the reference racer: halfway between no parts and the most
# parts can give, every power 7.05 (the assembly's best parts make a race about a tenth
# shorter, a racer wearing nothing for the level about a tenth longer). It is the run from the
# racer's start to the finish line at that speed, plus each stop, a wall's punch or a hack, of
# 19 waits of 0.1 s. Pools, climbs, bridges and hurdles cost about their length at that speed;
# whole headless races hold the estimate to a few per cent (tests/race/LevelCurveTest.cpp).
REFERENCE_POWER = 7.05
STOP_SECONDS = {"WallRow": 1.9, "HackingSpot": 1.9}

_STRAIGHT = re.compile(r"^(\d+)(?::([012]*))?$")


def layout_of(track):
    """The track text as the scene builder's layout: piece names and ("Straight", length, bricks)."""
    layout = []
    for token in track.split():
        m = _STRAIGHT.match(token)
        if not m:
            if token not in POWER_OF and token != "Finish":
                raise ValueError(f"unknown piece {token!r}")
            layout.append(token)
            continue
        length, lanes = float(m.group(1)), m.group(2) or ""
        first = not layout
        start = FIRST_BRICK_Z if first else 0.0
        step = (length - start) / (len(lanes) + 1)
        bricks = [(int(c), round(start + step * (i + 1), 2)) for i, c in enumerate(lanes)]
        layout.append(("Straight", int(length) if length.is_integer() else length, bricks))
    return layout


def obstacles(layout):
    return [e for e in layout if isinstance(e, str) and e != "Finish"]


def needed_powers(layout):
    return {POWER_OF[k] for k in obstacles(layout) if POWER_OF[k]}


def track_length(layout):
    return sum(e[1] if isinstance(e, tuple) else piece_length(e) for e in layout)


def estimated_seconds(layout):
    run = track_length(layout) - RACER_START_Z - piece_length("Finish") + 2.0
    return run / REFERENCE_POWER + sum(STOP_SECONDS.get(k, 0.0) for k in obstacles(layout))


def design(n):
    """Level n's row, checked against its track: (used power flags, rivals, layout)."""
    words, rivals, seconds, track = LEVELS[n]
    layout = layout_of(track)
    used = set(words.split())
    if used != needed_powers(layout):
        raise ValueError(f"level {n}: powers {sorted(used)} but the track needs {sorted(needed_powers(layout))}")
    estimate = estimated_seconds(layout)
    if abs(estimate - seconds) > 1.0:
        raise ValueError(f"level {n}: intended {seconds} s, the track takes about {estimate:.0f} s")
    return {w: w in used for w in OBSTACLE_POWERS}, rivals, layout


def readme_table():
    """The table as assets/scenes/README.md shows it (tools/make-levels writes it there)."""
    rows = ["| Level | Powers | Rivals | Race (s) | Track |", "|---|---|---|---|---|"]
    for n, (words, rivals, seconds, track) in LEVELS.items():
        note = " (no-speed)" if n in NO_SPEED_LEVELS else ""
        rows.append(f"| {n}{note} | {', '.join(['Speed', *words.split()])} | {rivals} | {seconds} | "
                    f"`{' '.join(track.split())}` |")
    return "\n".join(rows) + "\n"
