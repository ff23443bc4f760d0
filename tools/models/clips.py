"""The racer's clips, a pose at each phase of each."""
import math
from .racer import POS, SKELETON, bone_path


# ---------------------------------------------------------------- clips
# A clip is a pose at each phase p of [0, 1]; every clip keys every bone, so that what one
# clip leaves behind never shows in the next.

STRETCHED = ["UpperArmL", "UpperArmR", "HandL", "HandR"]  # Hang stretches the arms


def pose():
    return {"rot": {name: [0.0, 0.0, 0.0] for name, _, _ in SKELETON},
            "hips": list(POS["Hips"]), "scale": {b: [1.0, 1.0, 1.0] for b in STRETCHED}}


def limbs(q, side, arm=None, elbow=None, leg=None, knee=None):
    s = 1 if side == "R" else -1
    if arm is not None:
        q["rot"]["UpperArm" + side] = [arm[0], s * arm[1], s * arm[2]]
    if elbow is not None:
        q["rot"]["LowerArm" + side] = [elbow, 0.0, 0.0]
    if leg is not None:
        q["rot"]["UpperLeg" + side] = [leg[0], s * leg[1], s * leg[2]]
    if knee is not None:
        q["rot"]["LowerLeg" + side] = [knee, 0.0, 0.0]


def turn(p):
    return 2 * math.pi * p


def gait(q, p, step, knee, arm, elbow, out=6):
    w = turn(p)
    for side, s in (("R", 1), ("L", -1)):
        ph = w if s > 0 else w + math.pi
        limbs(q, side, arm=[arm * math.sin(ph), 0, out], elbow=elbow,
              leg=[-step * math.sin(ph), 0, 0],
              knee=knee[0] + knee[1] * max(0.0, -math.sin(ph - math.pi / 4)))


def run(p):
    q = pose()
    gait(q, p, 40, (15, 60), 45, -75, 8)
    q["rot"]["Spine"] = [12, 0, 0]
    q["rot"]["Chest"] = [0, 10 * math.sin(turn(p)), 0]
    q["rot"]["Head"] = [-10, 0, 0]
    q["hips"][1] = 0.58 + 0.035 * (0.5 + 0.5 * math.cos(2 * turn(p)))
    return q


def walk(p):  # a careful walk on a bridge, arms out for balance
    q = pose()
    gait(q, p, 18, (8, 22), 0, -10)
    sway = math.sin(turn(p))
    limbs(q, "R", arm=[0, 0, 80 + 10 * sway])
    limbs(q, "L", arm=[0, 0, 80 - 10 * sway])
    q["rot"]["Hips"] = [0, 0, 5 * sway]
    q["rot"]["Spine"] = [6, 0, -3 * sway]
    q["rot"]["Head"] = [8, 0, -3 * sway]
    q["hips"][1] = 0.57 + 0.015 * math.cos(2 * turn(p))
    return q


def base(p):  # strolling round the home base
    q = pose()
    gait(q, p, 25, (10, 30), 22, -20)
    q["rot"]["Chest"] = [0, 5 * math.sin(turn(p)), 0]
    q["rot"]["Head"] = [-3, 0, 0]
    q["hips"][1] = 0.58 + 0.015 * (0.5 + 0.5 * math.cos(2 * turn(p)))
    return q


def idle(p):
    q = pose()
    w = turn(p)
    for side in "RL":
        limbs(q, side, arm=[0, 0, 7 + 2 * math.sin(w)], elbow=-12)
    q["rot"]["Spine"] = [2 + 1.5 * math.sin(w), 0, 0]
    q["rot"]["Head"] = [-2, 8 * math.sin(w), 0]
    q["hips"][1] = 0.58 - 0.006 * (1 - math.cos(w))
    return q


def swim(p):  # lying in the water, crawl strokes and a flutter kick
    q = pose()
    w = turn(p)
    q["rot"]["Hips"] = [80, 0, 0]
    q["hips"] = [0, 0.3, 0]
    limbs(q, "R", arm=[360 * p, 0, 12], elbow=-20, leg=[15 * math.sin(2 * w), 0, 3], knee=12)
    limbs(q, "L", arm=[360 * p + 180, 0, 12], elbow=-20, leg=[-15 * math.sin(2 * w), 0, 3],
          knee=12)
    q["rot"]["Chest"] = [0, 14 * math.sin(w), 0]
    q["rot"]["Neck"] = [-25, 0, 0]
    q["rot"]["Head"] = [-25, 0, 0]
    return q


def climb(p):  # hands reaching up the face in turn, knees stepping
    q = pose()
    w = turn(p)
    for side, s in (("R", 1), ("L", -1)):
        k = s * math.sin(w)
        limbs(q, side, arm=[-145 + 25 * k, 0, 12], elbow=-40 - 30 * k,
              leg=[-30 - 25 * k, 0, 6], knee=45 + 35 * k)
    q["rot"]["Spine"] = [-4, 0, 0]
    q["rot"]["Head"] = [-20, 0, 0]
    q["hips"][1] = 0.58 + 0.03 * math.sin(2 * w)
    return q


def fly(p):  # arms spread, leaning forward into the air
    q = pose()
    w = turn(p)
    for side, s in (("R", 1), ("L", -1)):
        limbs(q, side, arm=[15, 0, 85 + 10 * math.sin(w)], elbow=-5,
              leg=[15 + 6 * s * math.sin(w), 0, 4], knee=18)
    q["rot"]["Hips"] = [40, 0, 0]
    q["rot"]["Neck"] = [-15, 0, 0]
    q["rot"]["Head"] = [-20, 0, 0]
    q["hips"][1] = 0.6 + 0.03 * math.sin(w)
    return q


def punch(p):  # a right and a left, the guard up in between
    q = pose()
    # Each fist is out at its event's time: the right at a quarter, the left at three.
    hits = {side: max(0.0, math.cos(turn(p - at))) ** 2 for side, at in (("R", 0.25), ("L", 0.75))}
    for side in "RL":
        e = hits[side]
        limbs(q, side, arm=[-45 - 45 * e, -20 + 15 * e, 18 - 12 * e], elbow=-110 + 105 * e)
    limbs(q, "R", leg=[12, 0, 8], knee=18)
    limbs(q, "L", leg=[-18, 0, 8], knee=22)
    q["rot"]["Spine"] = [8, 0, 0]
    q["rot"]["Chest"] = [0, -25 * hits["R"] + 25 * hits["L"], 0]
    q["rot"]["Head"] = [-6, 0, 0]
    q["hips"][1] = 0.56
    return q


# The bars are this high over the floor the racer hangs above (the track's monkey bars); the
# arms stretch, cartoon-like, to hold them above the big head.
HANG_GRIP = 2.65
ARM_STRETCH = 1.75


def hang(p):  # hanging from the bars, arms up, legs swinging
    q = pose()
    w = turn(p)
    for side, s in (("R", 1), ("L", -1)):
        limbs(q, side, arm=[-178 + 6 * s * math.sin(w), 0, 8], elbow=-6,
              leg=[-25 + 22 * math.sin(w), 0, 4], knee=35 - 15 * math.sin(w))
        q["scale"]["UpperArm" + side] = [1.0, ARM_STRETCH, 1.0]
        q["scale"]["Hand" + side] = [1.0, round(1 / ARM_STRETCH, 4), 1.0]
    q["rot"]["Hips"] = [6 * math.sin(w), 0, 0]
    q["rot"]["Head"] = [-8, 0, 0]
    arm = (POS["UpperArmR"][1] - POS["HandR"][1]) * ARM_STRETCH + 0.06
    q["hips"][1] = round(HANG_GRIP - arm - (POS["UpperArmR"][1] - POS["Hips"][1]), 3)
    return q


def jump(p):  # once: legs tucked at once (the racer leaves the ground as it starts), then out
    q = pose()
    t = p * CLIPS["Jump"][1]
    tuck = min(1.0, t / 0.08) if t < 0.45 else max(0.0, 1 - (t - 0.45) / 0.25)
    for side in "RL":
        limbs(q, side, arm=[-60 - 90 * tuck, 0, 20 + 10 * tuck], elbow=-20,
              leg=[-85 * tuck, 0, 5], knee=115 * tuck)
    q["rot"]["Spine"] = [10 * tuck, 0, 0]
    q["rot"]["Head"] = [-8 * tuck, 0, 0]
    q["hips"][1] = POS["Hips"][1] + 0.12 * tuck
    return q


def cry(p):  # hands at the eyes, head down, sobbing
    q = pose()
    w = turn(p)
    sob = math.sin(2 * w)
    for side in "RL":
        limbs(q, side, arm=[-95, -28, 10], elbow=-115 + 5 * sob)
    q["rot"]["Spine"] = [10 + 3 * sob, 0, 0]
    q["rot"]["Head"] = [18, 0, 5 * math.sin(w)]
    q["hips"][1] = 0.575 + 0.008 * sob
    return q


def celebrate(p):  # hopping with both arms up
    q = pose()
    w = turn(p)
    hop = max(0.0, math.sin(w))
    for side, s in (("R", 1), ("L", -1)):
        limbs(q, side, arm=[-10, 0, 128 + 18 * math.sin(2 * w)], elbow=-10,
              leg=[-10 * hop, 0, 5], knee=25 * (1 - hop))
    q["rot"]["Head"] = [-10, 12 * math.sin(w), 0]
    q["hips"][1] = 0.56 + 0.15 * hop
    return q


SEAT_HEIGHT = 0.5  # the hacking chair's seat, under the racer's node


def sit(p):  # on the hacking chair, typing, feet dangling
    q = pose()
    w = turn(p)
    for side, s in (("R", 1), ("L", -1)):
        limbs(q, side, arm=[-40 + 6 * s * math.sin(2 * w), -10, 8], elbow=-50,
              leg=[-85, 0, 6], knee=75 + 8 * s * math.sin(w))
    q["rot"]["Spine"] = [4, 0, 0]
    q["rot"]["Head"] = [8, 6 * math.sin(w), 0]
    # The thighs (0.1 thick) rest on the seat.
    q["hips"][1] = SEAT_HEIGHT + 0.11 + (POS["Hips"][1] - POS["UpperLegR"][1])
    return q


# name: (pose, length in seconds, loops, events [(time, method)])
CLIPS = {
    "Run": (run, 0.6, True, []),
    "Swim": (swim, 1.2, True, []),
    "Climb": (climb, 1.0, True, []),
    "Fly": (fly, 1.0, True, []),
    "Punch": (punch, 0.8, True, [(0.2, "HitEffectRight"), (0.6, "HitEffectLeft")]),
    "Walk": (walk, 1.4, True, []),
    "Hang": (hang, 1.2, True, []),
    "Jump": (jump, 0.7, False, []),
    "Idle": (idle, 2.4, True, []),
    "Cry": (cry, 1.0, True, []),
    "Celebrate": (celebrate, 0.9, True, []),
    "Sit": (sit, 2.0, True, []),
    "Base": (base, 1.0, True, []),
}
SAMPLES = 12


def clip(name):
    f, length, loop, events = CLIPS[name]
    frames = [(length * i / SAMPLES, f(i / SAMPLES)) for i in range(SAMPLES + 1)]
    if loop:  # the last key is the first again, so the loop closes exactly
        first = f(0.0)
        for bone in first["rot"]:
            r0 = first["rot"][bone]
            r1 = frames[-1][1]["rot"][bone]
            # Whole turns (the crawl stroke) stay whole turns.
            frames[-1][1]["rot"][bone] = [a + 360 * round((b - a) / 360) for a, b in zip(r0, r1)]
        frames[-1][1]["hips"] = first["hips"]
        frames[-1][1]["scale"] = first["scale"]
    tracks = []

    def track(path, prop, values):
        keys = [[round(t, 4), [round(v, 2) if prop == "rotation" else round(v, 4) for v in x]]
                for t, x in values]
        if all(k[1] == keys[0][1] for k in keys):
            keys = [[0, keys[0][1]]]
        tracks.append({"path": path, "property": prop, "keys": keys})

    track(bone_path("Hips"), "position", [(t, q["hips"]) for t, q in frames])
    for bone, _, _ in SKELETON:
        track(bone_path(bone), "rotation", [(t, q["rot"][bone]) for t, q in frames])
    for bone in STRETCHED:
        track(bone_path(bone), "scale", [(t, q["scale"][bone]) for t, q in frames])
    doc = {"name": name, "length": length}
    if loop:
        doc["loop"] = True
    doc["tracks"] = tracks
    if events:
        doc["events"] = [{"time": t, "method": m, "component": "AnimationListenner"}
                         for t, m in events]
    return doc
