"""The design table of the thirty levels: the one place a level's content is decided.

Each row: the level, the powers its track calls for, its rivals, its intended race length (in
seconds, for a racer with no parts) and its track, the pieces in order. In the track a number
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
    1: ("Strong", 2, 13, "20:1102 WallRow 8:001 WallRow 10:2112 Finish"),
    # One new obstacle alone, with long runs for the no-speed rule.
    2: ("Swim", 2, 17, "20:1021 16:22 Pool 24:0110 Pool 16:21 Finish"),
    3: ("Climb", 2, 18, "20:0121 16:00 Climb 24:2112 Climb 16:10 Finish"),
    4: ("Swim Climb Strong", 2, 21, "20:1201 Pool 8:11 WallRow 8:0 Climb 8:22 Pool 10:101 Finish"),
    5: ("Fly", 2, 12, "20:2110 Bridge 12:01 Bridge 12:212 Finish"),
    6: ("Swim Climb Fly Strong", 3, 25,
        "20:0211 Bridge 8:10 Pool 8:2 WallRow 8:01 Climb 8:12 Bridge 8:001 Finish"),
    # Science once its bar can show (packet 4, earned after level 6).
    7: ("Science", 3, 16, "20:1120 HackingSpot 14:021 HackingSpot 14:1201 Finish"),
    8: ("Fly", 3, 12, "20:2011 Hurdle 10:12 Hurdle 10:0 Hurdle 12:1021 Finish"),
    9: ("Swim Climb Fly Strong Science", 3, 25,
        "20:1021 Hurdle 8:21 HackingSpot 8:0 WallRow 8:12 Pool 8:10 Climb 8:202 Finish"),
    10: ("Climb", 3, 18, "20:0112 16:11 MonkeyBars 24:2002 MonkeyBars 20:121 Finish"),
    11: ("", 3, 13, "20:1201 Gate 10:20 Gate 10:02 Gate 12:1102 Finish"),
    # From here: 40 to 90 seconds, four or five powers, gates mixed in.
    12: ("Swim Climb Fly Strong Science", 3, 43,
         "20:1210 Pool 14:01 MonkeyBars 14:2 Gate 6:11 HackingSpot 14:20 Bridge 14:1 WallRow 14:02 "
         "Hurdle 14:12 Climb 14:121 Finish"),
    13: ("Swim Climb Fly Strong", 4, 42,
         "20:2101 32:0220 Pool 32:1 Climb 32:2112 WallRow 32:00 Bridge 32:1201 Finish"),
    14: ("Swim Climb Fly Strong", 4, 42,
         "20:0112 WallRow 10:20 Climb 10:1 Bridge 10:02 Gate 6:11 Pool 10:0 Hurdle 10:21 MonkeyBars "
         "10:1 WallRow 10:2 Pool 10:012 Finish"),
    15: ("Swim Climb Fly Strong Science", 4, 43,
         "20:1021 HackingSpot 10:01 Hurdle 10:2 Pool 10:10 Gate 6:22 Climb 10:0 WallRow 10:11 Bridge "
         "10:20 HackingSpot 10:1 Hurdle 10:121 Finish"),
    16: ("Swim Climb Fly Strong", 4, 42,
         "20:2110 Bridge 10:01 Pool 10:21 MonkeyBars 10:0 WallRow 10:12 Gate 6:20 Hurdle 10:1 Climb "
         "10:02 Pool 10:11 WallRow 10:201 Finish"),
    17: ("Climb Fly Strong Science", 4, 43,
         "20:0121 Climb 8:10 HackingSpot 8:2 Hurdle 8:01 WallRow 8:21 Gate 6:1 MonkeyBars 8:02 "
         "Bridge 8:10 HackingSpot 8:2 WallRow 10:112 Finish"),
    18: ("Swim Climb Fly Strong Science", 4, 45,
         "20:1201 Pool 8:0 Bridge 8:21 HackingSpot 8:1 Climb 8:02 Gate 6:20 WallRow 8:1 Hurdle "
         "8:11 MonkeyBars 8:0 Pool 8:21 WallRow 10:102 Finish"),
    19: ("Swim Climb Fly Strong Science", 4, 47,
         "20:2011 HackingSpot 8:12 WallRow 8:0 Pool 8:21 Climb 8:1 Gate 6:02 Bridge 8:20 Hurdle "
         "8:1 HackingSpot 8:10 MonkeyBars 8:2 WallRow 10:011 Finish"),
    20: ("Swim Climb Fly Strong", 4, 49,
         "20:0112 Climb 8:21 Pool 8:0 WallRow 8:12 Bridge 8:1 Gate 6:20 MonkeyBars 8:02 Hurdle "
         "8:11 Pool 8:0 WallRow 8:21 Climb 8:1 Bridge 10:202 Finish"),
    21: ("Swim Climb Fly Strong Science", 5, 51,
         "20:1021 Bridge 8:0 HackingSpot 8:21 Pool 8:1 WallRow 8:02 Gate 6:11 Climb 8:2 Hurdle "
         "8:10 HackingSpot 8:0 MonkeyBars 8:21 WallRow 8:1 Pool 10:012 Finish"),
    22: ("Swim Climb Fly Strong Science", 5, 54,
         "20:2101 WallRow 8:1 Hurdle 8:02 Climb 8:20 HackingSpot 8:1 Pool 8:11 Gate 6:0 Bridge "
         "8:21 MonkeyBars 8:1 WallRow 8:02 HackingSpot 8:20 Hurdle 8:1 Pool 10:121 Finish"),
    23: ("Swim Climb Fly Strong", 5, 57,
         "20:0211 Pool 8:1 Climb 8:20 Bridge 8:01 WallRow 8:2 Gate 6:11 Hurdle 8:0 MonkeyBars "
         "8:21 Pool 8:1 WallRow 8:02 Climb 8:10 Bridge 8:2 WallRow 8:1 Hurdle 10:201 Finish"),
    24: ("Swim Climb Fly Strong Science", 5, 68,
         "20:1120 HackingSpot 8:0 Bridge 8:21 Pool 8:1 MonkeyBars 8:02 WallRow 8:20 Gate 6:1 "
         "Climb 8:11 Hurdle 8:0 HackingSpot 8:21 Pool 8:1 WallRow 8:02 Bridge 8:10 Gate 6:2 "
         "MonkeyBars 8:01 WallRow 10:121 Finish"),
    25: ("Swim Climb Fly Strong Science", 5, 68,
         "20:2011 Climb 8:1 WallRow 8:02 HackingSpot 8:20 Hurdle 8:1 Pool 8:11 Gate 6:0 Bridge "
         "8:21 MonkeyBars 8:1 HackingSpot 8:02 WallRow 8:20 Pool 8:1 Climb 8:11 Hurdle 8:0 "
         "WallRow 8:21 Bridge 10:012 Finish"),
    26: ("Swim Climb Fly Strong Science", 5, 75,
         "20:0121 WallRow 8:1 Pool 8:02 Bridge 8:20 HackingSpot 8:1 Climb 8:11 Gate 6:0 Hurdle "
         "8:21 MonkeyBars 8:1 WallRow 8:02 Pool 8:20 HackingSpot 8:1 Bridge 8:11 Gate 6:0 Climb "
         "8:21 WallRow 8:1 Hurdle 8:02 Pool 10:120 Finish"),
    27: ("Swim Climb Fly Strong Science", 5, 81,
         "20:1201 HackingSpot 8:0 Hurdle 8:21 Climb 8:1 WallRow 8:02 Pool 8:20 Gate 6:1 Bridge "
         "8:11 MonkeyBars 8:0 HackingSpot 8:21 WallRow 8:1 Pool 8:02 Climb 8:20 Gate 6:1 Hurdle "
         "8:11 WallRow 8:0 Bridge 8:21 HackingSpot 8:1 MonkeyBars 10:012 Finish"),
    28: ("Swim Climb Fly Strong Science", 5, 86,
         "20:2110 Pool 8:0 WallRow 8:21 HackingSpot 8:1 Bridge 8:02 Climb 8:20 Gate 6:1 Hurdle "
         "8:11 WallRow 8:0 MonkeyBars 8:21 Pool 8:1 HackingSpot 8:02 Bridge 8:20 Gate 6:1 "
         "WallRow 8:11 Climb 8:0 Hurdle 8:21 Pool 8:1 WallRow 8:02 HackingSpot 10:101 Finish"),
    29: ("Swim Climb Fly Strong Science", 5, 85,
         "20:0211 Bridge 8:1 HackingSpot 8:20 WallRow 8:02 Climb 8:1 Pool 8:11 Gate 6:0 Hurdle "
         "8:21 MonkeyBars 8:1 WallRow 8:02 HackingSpot 8:20 Pool 8:1 Bridge 8:11 Gate 6:0 Climb "
         "8:21 Hurdle 8:02 HackingSpot 8:20 MonkeyBars 8:1 Pool 8:11 WallRow 10:210 Finish"),
    30: ("Swim Climb Fly Strong Science", 5, 87,
         "20:1021 WallRow 8:0 Pool 8:21 HackingSpot 8:1 Climb 8:02 Bridge 8:20 Gate 6:1 Hurdle "
         "8:11 WallRow 8:0 MonkeyBars 8:21 HackingSpot 8:1 Pool 8:02 Climb 8:20 Bridge "
         "8:11 WallRow 8:0 HackingSpot 8:21 Hurdle 8:1 Pool 8:02 MonkeyBars 8:20 WallRow 10:121 "
         "Finish"),
}

FIRST_BRICK_Z = 12.0  # the first straight's bricks lie ahead of the racer's start

# The race-length estimate for a racer with no parts (every power 6.05): the run from the
# racer's start to the finish line at that speed, plus each stop, a wall's punch or a hack, of
# 26 waits of 0.1 s at 6.05. Pools, climbs, bridges and hurdles cost about their length at that
# speed; whole headless races hold the estimate to a few per cent (tests/race/LevelCurveTest.cpp).
RUN_SPEED = 6.05
STOP_SECONDS = {"WallRow": 2.6, "HackingSpot": 2.6}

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
    return run / RUN_SPEED + sum(STOP_SECONDS.get(k, 0.0) for k in obstacles(layout))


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
