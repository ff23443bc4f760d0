"""The racer's looks, its skeleton, its body and its eyes."""
import math
from .shapes import Model, ball, blob, frustum, torus, tube
from .gltf import hex_colour


# ---------------------------------------------------------------- looks

# The piece palette: one shared material per colour, so that pieces of a colour batch.
PALETTE = {
    "PieceRed": "#E53935", "PieceWhite": "#F5F5F2", "PieceBlack": "#2B2B33",
    "PieceYellow": "#FFD23F", "PieceOrange": "#FF8A2A", "PieceBlue": "#3D7BE0",
    "PieceGlass": "#7FD8F0", "PieceBrown": "#8A5A3A",
    "PieceTan": "#E8C29A", "PieceLeather": "#9A6234", "PieceBrass": "#D9A93A",
    "PieceGold": "#F2C230", "PieceMetal": "#A9B2BC", "PieceIron": "#5E6670",
    "PieceIvory": "#F3E9D2", "PieceLime": "#8EF04A", "PieceSea": "#3BC4A8",
    "PieceFlame": "#FF6A1A", "PieceInk": "#24212C",
}

# The part looks the racer puts on its body's slots, by part number, themed as its pieces.
PART_LOOKS = {
    "Face": {1: "#F6D2B4", 2: "#E4B48E", 3: "#A0704A", 4: "#F0C29E", 6: "#BFCBD8", 7: "#8A5A3C"},
    "Body": {1: "#E2504C", 2: "#2196D8", 3: "#4FA65A", 4: "#F2C641", 5: "#8E5CC9", 6: "#F0F2F5",
             7: "#2FB3B0", 8: "#2D3E8C"},
    "Arm": {1: "#F06A5A", 2: "#8A5A3A", 3: "#F0B48A", 4: "#3A6BB8", 5: "#5E6670", 6: "#3BC4A8"},
    "Hand": {3: "#FFFFFF", 4: "#2E2E38", 5: "#F2C641", 6: "#6ED36E"},
    "Leg": {1: "#3B5BA5", 2: "#2C2C34", 3: "#C2A878", 4: "#D9483B", 5: "#9AA0A8", 6: "#3E8E5A"},
}
BARE_LOOKS = {"Skin": "#F2C4A0", "Base": "#DADDE3"}


def palette(*names):
    return [(n, hex_colour(PALETTE[n])) for n in names]


# ---------------------------------------------------------------- the racer's skeleton

# Joint order of the skin; the prefab's `bones` list follows it. Rest pose: no rotations.
SKELETON = [
    ("Hips", -1, [0, 0.58, 0]), ("Spine", 0, [0, 0.70, 0]), ("Chest", 1, [0, 0.86, 0]),
    ("Neck", 2, [0, 1.02, 0]), ("Head", 3, [0, 1.08, 0]),
    ("ShoulderL", 2, [-0.12, 0.98, 0]), ("UpperArmL", 5, [-0.25, 0.98, 0]),
    ("LowerArmL", 6, [-0.29, 0.79, 0]), ("HandL", 7, [-0.31, 0.61, 0]),
    ("ShoulderR", 2, [0.12, 0.98, 0]), ("UpperArmR", 9, [0.25, 0.98, 0]),
    ("LowerArmR", 10, [0.29, 0.79, 0]), ("HandR", 11, [0.31, 0.61, 0]),
    ("UpperLegL", 0, [-0.12, 0.53, 0]), ("LowerLegL", 13, [-0.125, 0.30, 0]),
    ("FootL", 14, [-0.13, 0.09, 0]),
    ("UpperLegR", 0, [0.12, 0.53, 0]), ("LowerLegR", 16, [0.125, 0.30, 0]),
    ("FootR", 17, [0.13, 0.09, 0]),
]
J = {name: i for i, (name, _, _) in enumerate(SKELETON)}
POS = {name: pos for name, _, pos in SKELETON}


def bone_path(name):
    chain = []
    i = J[name]
    while i >= 0:
        chain.append(SKELETON[i][0])
        i = SKELETON[i][1]
    return "Armature/" + "/".join(reversed(chain))


HEAD_CENTRE = [0, 1.31, 0]
HEAD_SIZE = [0.31, 0.29, 0.29]
BODY_SLOTS = ["Body", "Hand", "Arm", "Leg", "Face"]  # sub-mesh order 0..4


def torso_weights(p):
    """The trunk bends smoothly: Hips below, Spine in the middle, Chest above."""
    stops = [(0.62, J["Hips"]), (0.76, J["Spine"]), (0.92, J["Chest"])]
    y = p[1]
    if y <= stops[0][0]:
        return (stops[0][1],), (1.0,)
    for (y0, j0), (y1, j1) in zip(stops, stops[1:]):
        if y <= y1:
            t = (y - y0) / (y1 - y0)
            return (j0, j1), (1 - t, t)
    return (stops[-1][1],), (1.0,)


def body_model(sport):
    m = Model([(s, hex_colour(BARE_LOOKS["Base" if s in ("Body", "Leg") else "Skin"]))
               for s in BODY_SLOTS])
    m.add(0, blob([0.26, 0.29, 0.19], 14, 10, 0.75), at=[0, 0.80, 0], weigh=torso_weights)
    m.add(4, blob(HEAD_SIZE, 16, 10, 0.85), at=HEAD_CENTRE, joint=J["Head"])
    for side, s in (("R", 1), ("L", -1)):
        up, low, hand = POS["UpperArm" + side], POS["LowerArm" + side], POS["Hand" + side]
        ball(m, 2, up, 0.078, joint=J["UpperArm" + side])
        tube(m, 2, up, low, 0.07, 0.062, 10, J["UpperArm" + side])
        ball(m, 2, low, 0.062, joint=J["LowerArm" + side])
        tube(m, 2, low, [hand[0], hand[1] + 0.02, 0], 0.062, 0.056, 10, J["LowerArm" + side])
        ball(m, 1, [s * 0.325, 0.55, 0.01], [0.08, 0.085, 0.08], joint=J["Hand" + side])
        ball(m, 1, [s * 0.285, 0.575, 0.055], 0.034, 8, 5, joint=J["Hand" + side])
        hip, knee, foot = POS["UpperLeg" + side], POS["LowerLeg" + side], POS["Foot" + side]
        jl, jk, jf = J["UpperLeg" + side], J["LowerLeg" + side], J["Foot" + side]
        if not sport:
            tube(m, 3, hip, knee, 0.1, 0.088, 10, jl)
            ball(m, 3, knee, 0.088, joint=jk)
            tube(m, 3, knee, [foot[0], 0.1, 0], 0.088, 0.082, 10, jk)
            m.add(3, blob([0.09, 0.07, 0.14], 12, 6, 0.7), at=[s * 0.13, 0.07, 0.035], joint=jf)
        else:
            # Running shorts over slim legs, socks and long low shoes.
            m.add(3, frustum(0.108, 0.118, 0.18, 10), at=[s * 0.12, 0.37, 0], joint=jl)
            tube(m, 3, [s * 0.12, 0.40, 0], knee, 0.066, 0.06, 8, jl)
            ball(m, 3, knee, 0.06, 8, 5, joint=jk)
            tube(m, 3, knee, [foot[0], 0.1, 0], 0.06, 0.05, 8, jk)
            m.add(3, torus(0.055, 0.018, 10, 5), at=[s * 0.13, 0.15, 0], joint=jk)
            m.add(3, blob([0.085, 0.052, 0.17], 12, 6, 0.65), at=[s * 0.13, 0.052, 0.05],
                  joint=jf)
            m.add(3, blob([0.07, 0.04, 0.05], 8, 4, 0.8), at=[s * 0.13, 0.11, -0.06], joint=jf)
    return m


def eyes_model():
    m = Model(palette("PieceInk", "PieceWhite"))
    for s in (1, -1):
        m.add(0, blob([0.045, 0.062, 0.03], 10, 6), at=[s * 0.11, 1.32, 0.262], joint=0)
        m.add(1, blob([0.016, 0.018, 0.01], 6, 4), at=[s * 0.11 + 0.015, 1.345, 0.288])
    # A small smile: short segments along an arc.
    arc = [[0.075 * math.sin(math.radians(a)), 1.205 - 0.02 * math.cos(math.radians(a)) + 0.02,
            0.272 - 0.02 * abs(math.sin(math.radians(a)))] for a in range(-70, 71, 35)]
    for a, b in zip(arc, arc[1:]):
        tube(m, 0, a, b, 0.012, 0.012, 6)
    return m
