"""The home base's meshes: houses, attractions and sidewalks in parts (one brick each), people,
pets, pool pets and cars, with their palette.

A building is a list of parts laid in order, each part its own mesh centred on its own origin,
so that a part grows out of its brick about its own middle. Parts are authored in the
building's space (ground at y 0, the front towards -z) and given with the centre they move
to. Buildings of one kind share their meshes and differ by materials.
"""
import math
from .maths import rot_x, rot_y, rot_z
from .shapes import Model, ball, blob, box, frustum, prism, torus, tube
from .gltf import gltf_text, hex_colour, material_text

BASE_LOOKS = {
    "Brick": "#E27A4B", "BrickLight": "#F0A070", "Cream": "#F6E8CF", "Stone": "#C9C1B5",
    "Slab": "#A9A39A", "RoofRed": "#D9493F", "RoofBlue": "#4C7FD1", "RoofGreen": "#4FAF63",
    "RoofPurple": "#9A5FCB", "RoofOrange": "#EE8A2E", "RoofTeal": "#2FA9A0",
    "Door": "#8A5634", "Glass": "#9BDDF7", "Frame": "#FFFFFF", "Chimney": "#8E8378",
    "Flower": "#FF6FA8", "FlowerYellow": "#FFD23F", "Leaf": "#5DBB4C", "LeafDark": "#3F9640",
    "Trunk": "#9A6A44", "Water": "#5CC3F0", "Basin": "#D8D3CB", "Wood": "#C28B58",
    "Metal": "#9AA7B4", "Red": "#E8453C", "Yellow": "#F7C531", "Blue": "#3F8EE8",
    "Pink": "#F58BC2", "Soil": "#8B6042", "Paver": "#E9DCC4", "PaverDark": "#CBB99A",
    "Skin": "#F2C4A0", "Shirt": "#3FA7E8", "ShirtRed": "#EF5A4E", "Hair": "#5A3A28",
    "Fur": "#D9A066", "FurWhite": "#F4F1EA", "FurGrey": "#8D8F96", "Nose": "#3A2A24",
    "Duck": "#FFD84A", "Beak": "#FF9A2E", "Shell": "#5E9E4E", "Fish": "#FF8A3D",
    "CarRed": "#E8453C", "CarBlue": "#3F8EE8", "CarYellow": "#F7C531", "CarGreen": "#48B85C",
    "Tyre": "#2B2B30", "Window": "#BFE6F7", "Light": "#FFF4C2",
}
BASE_EXTRA = {"Water": {"color": "#5CC3F0CC", "transparent": True},
              "Glass": {"properties": {"_Glossiness": 0.8}}}


def looks(*names):
    return [(n, hex_colour(BASE_LOOKS[n])) for n in names]


def centred(parts):
    """Parts given as (centre, model authored in the building's space) moved to their centre."""
    return [(c, m.moved([-c[0], -c[1], -c[2]])) for c, m in parts]


# ---------------------------------------------------------------- houses
# A house rises course by course: a stone footing, walls in courses of bricks with their window
# and door gaps, the door, the windows, a cornice, the two halves of the roof and a chimney.

HOUSE_KINDS = {
    # width, depth, courses, roof pitch, storeys of windows
    "Cottage": (4.4, 4.0, 4, 0.7, 1),
    "Townhouse": (4.0, 3.6, 6, 0.9, 2),
    "Villa": (5.6, 4.4, 5, 0.55, 2),
}
COURSE = 0.6


def wall_course(w, d, y, h, gaps, tone):
    """One course of wall round the house, the front (z = -d/2) broken by `gaps` (x ranges).
    One material a course (the tones alternate course by course): one draw each."""
    m = Model(looks(tone))
    t = 0.14
    m.add(0, box([w / 2, h / 2 - 0.01, t]), at=[0, y + h / 2, d / 2 - t])
    for s in (-1, 1):
        m.add(0, box([t, h / 2 - 0.01, d / 2 - 2 * t]), at=[s * (w / 2 - t), y + h / 2, 0])
    xs = [-w / 2] + [v for g in sorted(gaps) for v in g] + [w / 2]
    for a, b in zip(xs[::2], xs[1::2]):
        if b - a > 1e-3:
            m.add(0, box([(b - a) / 2, h / 2 - 0.01, t]), at=[(a + b) / 2, y + h / 2, -d / 2 + t])
    return m


def house_parts(kind):
    w, d, courses, pitch, storeys = HOUSE_KINDS[kind]
    top = 0.3 + courses * COURSE
    door = (-0.45, 0.45)
    windows = [(-w / 2 + 0.5, -w / 2 + 1.3), (w / 2 - 1.3, w / 2 - 0.5)]
    parts = []
    # Footing.
    m = Model(looks("Stone"))
    m.add(0, box([w / 2 + 0.2, 0.15, d / 2 + 0.2]), at=[0, 0.15, 0])
    parts.append(([0, 0.15, 0], m))
    for c in range(courses):
        y = 0.3 + c * COURSE
        storey = min(storeys - 1, c // 3)
        in_window = c % 3 == 1
        gaps = []
        if c < 3 and storey == 0:
            gaps.append(door)
        if in_window:
            gaps += windows
            if storey > 0:
                gaps.append((-0.45, 0.45))
        parts.append(([0, y + COURSE / 2, 0], wall_course(w, d, y, COURSE, gaps,
                                                            "Brick" if c % 2 == 0 else "BrickLight")))
    # Door.
    m = Model(looks("Door", "Frame"))
    m.add(0, box([0.43, 0.88, 0.06]), at=[0, 0.3 + 0.88, -d / 2 + 0.12])
    m.add(1, box([0.52, 0.06, 0.1]), at=[0, 0.3 + 1.8, -d / 2 + 0.1])
    ball(m, 1, [0.28, 1.2, -d / 2 + 0.04], 0.05, 6, 4)
    parts.append(([0, 1.2, -d / 2 + 0.1], m))
    # Windows, one part a storey.
    for s in range(storeys):
        m = Model(looks("Glass", "Frame"))
        y = 0.3 + (3 * s + 1.5) * COURSE
        xs = [(a + b) / 2 for a, b in windows] + ([0.0] if s > 0 else [])
        for x in xs:
            m.add(0, box([0.38, 0.28, 0.03]), at=[x, y, -d / 2 + 0.14])
            m.add(1, box([0.42, 0.04, 0.08]), at=[x, y - 0.32, -d / 2 + 0.08])
            m.add(1, box([0.03, 0.3, 0.05]), at=[x, y, -d / 2 + 0.1])
        parts.append(([0, y, -d / 2 + 0.1], m))
    # Cornice.
    m = Model(looks("Cream"))
    m.add(0, box([w / 2 + 0.12, 0.1, d / 2 + 0.12]), at=[0, top + 0.1, 0])
    parts.append(([0, top + 0.1, 0], m))
    # Roof halves: slabs sloping up to the ridge along x, gables filled.
    rise = pitch * (d / 2 + 0.3)
    ang = math.degrees(math.atan2(rise, d / 2 + 0.3))
    slope = math.hypot(d / 2 + 0.3, rise)
    for side in (-1, 1):
        m = Model(looks("RoofRed", "Cream"))
        zc = side * (d / 2 + 0.3) / 2
        # Three rows of tiles, each lapping over the one below it, so the slope reads as a
        # tiled roof even from above; a ridge cap along the top.
        tilt = rot_x(side * ang)
        rows = 3
        for k in range(rows):
            along = (k + 0.5) / rows - 0.5  # -0.5 at the ridge … 0.5 at the eave
            lift = 0.05 * (rows - k)
            off = [0, -along * rise + lift * math.cos(math.radians(ang)), side * along * (d / 2 + 0.3)]
            m.add(0, box([w / 2 + 0.3, 0.06, slope / rows / 2 + 0.06]),
                  at=[0, top + 0.2 + rise / 2 + off[1], zc + off[2]], rot=tilt)
        m.add(1, box([w / 2 + 0.34, 0.07, 0.09]), at=[0, top + 0.24 + rise, 0])
        # The half of each gable under this half of the roof.
        gable = prism([(0, 0), (d / 2, 0), (0, rise)], 0.12)
        for s in (-1, 1):
            m.add(1, gable, at=[s * (w / 2 - 0.06), top + 0.2, 0], rot=rot_y(-90 * side))
        parts.append(([0, top + 0.2 + rise / 2, zc], m))
    # Chimney.
    m = Model(looks("Chimney", "Stone"))
    m.add(0, box([0.22, 0.45, 0.22]), at=[w / 4, top + 0.2 + rise * 0.7, d / 6])
    m.add(1, box([0.27, 0.06, 0.27]), at=[w / 4, top + 0.2 + rise * 0.7 + 0.48, d / 6])
    parts.append(([w / 4, top + 0.2 + rise * 0.7, d / 6], m))
    # Flower boxes under the windows of the ground floor.
    m = Model(looks("Leaf", "Flower"))
    for a, b in windows:
        x, y = (a + b) / 2, 0.3 + 1.5 * COURSE - 0.42
        m.add(0, box([0.42, 0.08, 0.1]), at=[x, y, -d / 2 - 0.02])
        for k in range(4):
            ball(m, 1, [x - 0.3 + 0.2 * k, y + 0.12, -d / 2 - 0.02], 0.08, 6, 4, flat=True)
    parts.append(([0, 0.3 + 1.5 * COURSE - 0.42, -d / 2], m))
    return centred(parts)


# ---------------------------------------------------------------- attractions
# Smaller builds of four to six parts: each part adds a piece a player can name.


def fountain():
    parts = []
    m = Model(looks("Basin"))
    m.add(0, frustum(1.3, 1.3, 0.12, 16), at=[0, 0, 0])
    parts.append(([0, 0.06, 0], m))
    m = Model(looks("Basin"))
    m.add(0, torus(1.2, 0.14, 18, 6), at=[0, 0.3, 0], scale=[1, 1.6, 1])
    parts.append(([0, 0.3, 0], m))
    m = Model(looks("Stone"))
    m.add(0, frustum(0.2, 0.14, 1.0, 10), at=[0, 0.1, 0])
    parts.append(([0, 0.6, 0], m))
    m = Model(looks("Basin"))
    m.add(0, blob([0.55, 0.18, 0.55], 14, 5, 1.0, (-90, 0)), at=[0, 1.25, 0])
    parts.append(([0, 1.15, 0], m))
    m = Model(looks("Water"))
    m.add(0, frustum(1.12, 1.12, 0.05, 16), at=[0, 0.3, 0])
    ball(m, 0, [0, 1.4, 0], [0.45, 0.12, 0.45], 12, 4)
    ball(m, 0, [0, 1.7, 0], [0.12, 0.3, 0.12], 8, 5)
    parts.append(([0, 0.9, 0], m))
    return centred(parts)


def swing():
    parts = []
    for s in (-1, 1):
        m = Model(looks("Red"))
        tube(m, 0, [s * 1.2, 0, -0.6], [s * 1.2, 2.2, 0], 0.07)
        tube(m, 0, [s * 1.2, 0, 0.6], [s * 1.2, 2.2, 0], 0.07)
        parts.append(([s * 1.2, 1.1, 0], m))
    m = Model(looks("Yellow"))
    tube(m, 0, [-1.3, 2.2, 0], [1.3, 2.2, 0], 0.08)
    parts.append(([0, 2.2, 0], m))
    for x in (-0.55, 0.55):
        m = Model(looks("Metal", "Wood"))
        tube(m, 0, [x - 0.22, 2.15, 0], [x - 0.22, 0.55, 0], 0.02, seg=5)
        tube(m, 0, [x + 0.22, 2.15, 0], [x + 0.22, 0.55, 0], 0.02, seg=5)
        m.add(1, box([0.28, 0.04, 0.15]), at=[x, 0.52, 0])
        parts.append(([x, 1.3, 0], m))
    return centred(parts)


def slide():
    parts = []
    m = Model(looks("Metal"))
    for x in (-0.35, 0.35):
        tube(m, 0, [x, 0, 1.0], [x, 2.0, 1.0], 0.05)
    for k in range(5):
        tube(m, 0, [-0.35, 0.35 + 0.35 * k, 1.0], [0.35, 0.35 + 0.35 * k, 1.0], 0.03)
    parts.append(([0, 1.0, 1.0], m))
    m = Model(looks("Blue", "Metal"))
    m.add(0, box([0.5, 0.06, 0.45]), at=[0, 2.0, 0.55])
    for x in (-0.45, 0.45):
        tube(m, 1, [x, 0, 0.2], [x, 2.0, 0.2], 0.05)
    parts.append(([0, 1.6, 0.5], m))
    m = Model(looks("Yellow"))
    m.add(0, box([0.42, 0.04, 1.25]), at=[0, 1.05, -0.9], rot=rot_x(-46))
    parts.append(([0, 1.05, -0.9], m))
    m = Model(looks("Red"))
    for x in (-0.44, 0.44):
        m.add(0, box([0.04, 0.12, 1.25]), at=[x, 1.14, -0.9], rot=rot_x(-46))
    m.add(0, box([0.5, 0.25, 0.04]), at=[0, 2.3, 0.1])
    parts.append(([0, 1.4, -0.7], m))
    return centred(parts)


def flower_bed():
    parts = []
    m = Model(looks("Stone"))
    for s in (-1, 1):
        m.add(0, box([1.3, 0.15, 0.1]), at=[0, 0.15, s * 0.8])
        m.add(0, box([0.1, 0.15, 0.7]), at=[s * 1.2, 0.15, 0])
    parts.append(([0, 0.15, 0], m))
    m = Model(looks("Soil"))
    m.add(0, box([1.12, 0.1, 0.72]), at=[0, 0.12, 0])
    parts.append(([0, 0.12, 0], m))
    for row, (colour, z) in enumerate((("Flower", -0.4), ("FlowerYellow", 0.0), ("Pink", 0.4))):
        m = Model(looks("Leaf", colour))
        for k in range(5):
            x = -0.9 + 0.45 * k
            tube(m, 0, [x, 0.2, z], [x, 0.5 + 0.05 * ((k + row) % 3), z], 0.025, seg=4)
            ball(m, 1, [x, 0.55 + 0.05 * ((k + row) % 3), z], 0.13, 7, 4, flat=True)
        parts.append(([0, 0.45, z], m))
    return centred(parts)


def kiosk():
    parts = []
    m = Model(looks("Wood"))
    m.add(0, box([0.9, 0.5, 0.5]), at=[0, 0.5, 0])
    parts.append(([0, 0.5, 0], m))
    m = Model(looks("Cream"))
    for x in (-0.85, 0.85):
        tube(m, 0, [x, 1.0, -0.45], [x, 2.1, -0.45], 0.05)
        tube(m, 0, [x, 1.0, 0.45], [x, 2.1, 0.45], 0.05)
    parts.append(([0, 1.55, 0], m))
    m = Model(looks("Red", "Cream"))
    for k in range(6):
        m.add(k % 2, box([0.16, 0.05, 0.72]), at=[-0.85 + 0.34 * k, 2.25, 0], rot=rot_x(-12))
    parts.append(([0, 2.25, 0], m))
    m = Model(looks("Yellow", "Flower"))
    m.add(0, box([0.6, 0.18, 0.04]), at=[0, 2.55, -0.5])
    ball(m, 1, [-0.3, 1.1, -0.2], 0.12, 8, 5)
    ball(m, 0, [0.2, 1.1, -0.1], 0.14, 8, 5)
    parts.append(([0, 1.8, -0.3], m))
    return centred(parts)


def carousel():
    parts = []
    m = Model(looks("Cream"))
    m.add(0, frustum(1.5, 1.5, 0.2, 18), at=[0, 0, 0])
    parts.append(([0, 0.1, 0], m))
    m = Model(looks("Yellow"))
    tube(m, 0, [0, 0.2, 0], [0, 2.4, 0], 0.12)
    parts.append(([0, 1.3, 0], m))
    m = Model(looks("Metal"))
    for k in range(6):
        a = math.radians(60 * k)
        tube(m, 0, [1.1 * math.sin(a), 0.2, 1.1 * math.cos(a)],
             [1.1 * math.sin(a), 2.2, 1.1 * math.cos(a)], 0.03, seg=5)
    parts.append(([0, 1.2, 0], m))
    m = Model(looks("Pink", "FurWhite"))
    for k in range(6):
        a = math.radians(60 * k + 30)
        x, z = 1.1 * math.sin(math.radians(60 * k)), 1.1 * math.cos(math.radians(60 * k))
        ball(m, k % 2, [x, 0.9, z], [0.14, 0.16, 0.3], 8, 5)
        ball(m, k % 2, [x, 1.1, z + 0.25], [0.1, 0.14, 0.1], 6, 4)
    parts.append(([0, 0.95, 0], m))
    m = Model(looks("Red", "Cream"))
    m.add(0, frustum(1.6, 0.1, 0.7, 12), at=[0, 2.3, 0])
    ball(m, 1, [0, 3.05, 0], 0.14, 8, 5)
    parts.append(([0, 2.6, 0], m))
    return centred(parts)


def tree_planter():
    parts = []
    m = Model(looks("Stone"))
    m.add(0, frustum(0.55, 0.65, 0.5, 10), at=[0, 0, 0])
    parts.append(([0, 0.25, 0], m))
    m = Model(looks("Trunk"))
    tube(m, 0, [0, 0.4, 0], [0, 1.6, 0], 0.12, 0.09, 7)
    parts.append(([0, 1.0, 0], m))
    m = Model(looks("LeafDark"))
    ball(m, 0, [0, 1.8, 0], 0.85, 9, 5, flat=True)
    parts.append(([0, 1.8, 0], m))
    m = Model(looks("Leaf", "Red"))
    ball(m, 0, [0, 2.45, 0], 0.6, 9, 5, flat=True)
    for k in range(5):
        a = math.radians(72 * k)
        ball(m, 1, [0.75 * math.sin(a), 1.9, 0.75 * math.cos(a)], 0.09, 6, 4)
    parts.append(([0, 2.3, 0], m))
    return centred(parts)


ATTRACTION_KINDS = {"Fountain": fountain, "Swing": swing, "Slide": slide,
                    "FlowerBed": flower_bed, "Kiosk": kiosk, "Carousel": carousel,
                    "Planter": tree_planter}


# ---------------------------------------------------------------- sidewalks
# A strip of paving 3 wide and 6 long (along z), laid in three rows of slabs.

SIDEWALK = (3.0, 6.0)


def sidewalk_parts():
    """Three rows of slabs, one material a row (light, dark, light): one draw each."""
    w, l = SIDEWALK
    parts = []
    for r in range(3):
        m = Model(looks("Paver" if r % 2 == 0 else "PaverDark"))
        z0 = -l / 2 + r * l / 3
        for i in range(3):
            for j in range(2):
                m.add(0, box([w / 6 - 0.05, 0.04, l / 12 - 0.05]),
                      at=[-w / 2 + (i + 0.5) * w / 3, 0.04, z0 + (j + 0.5) * l / 6])
        parts.append(([0, 0.04, z0 + l / 6], m))
    return centred(parts)


# ---------------------------------------------------------------- people, animals, cars


def person():
    # Three looks (the eyes take the hair's): a person is one draw call fewer.
    m = Model(looks("Skin", "Shirt", "Hair"))
    ball(m, 1, [0, 0.75, 0], [0.3, 0.38, 0.24], 10, 6)
    for s in (-1, 1):
        tube(m, 2, [s * 0.12, 0.0, 0], [s * 0.12, 0.42, 0], 0.08, seg=6)
        tube(m, 0, [s * 0.3, 0.95, 0], [s * 0.42, 0.55, 0], 0.06, seg=6)
    ball(m, 0, [0, 1.35, 0], 0.3, 12, 7)
    ball(m, 2, [0, 1.5, 0.05], [0.31, 0.2, 0.3], 10, 5, flat=True)
    for s in (-1, 1):
        ball(m, 2, [s * 0.1, 1.38, -0.27], 0.04, 6, 4)
    return m


def animal(ears, tail, long_body):
    """A small chunky animal facing -z: its ears (height), tail (length) and body length."""
    m = Model(looks("Fur", "FurWhite", "Nose"))
    ball(m, 0, [0, 0.35, 0], [0.22, 0.2, 0.3 * long_body], 10, 6)
    ball(m, 0, [0, 0.6, -0.3 * long_body], 0.2, 10, 6)
    ball(m, 1, [0, 0.55, -0.3 * long_body - 0.17], [0.09, 0.07, 0.06], 7, 4)
    ball(m, 2, [0, 0.58, -0.3 * long_body - 0.22], 0.035, 6, 4)
    for s in (-1, 1):
        ball(m, 2, [s * 0.08, 0.66, -0.3 * long_body - 0.18], 0.025, 5, 3)
        m.add(0, blob([0.05, ears / 2, 0.04], 6, 4), at=[s * 0.11, 0.75 + ears / 2, -0.3 * long_body])
        for z in (-0.18, 0.18):
            tube(m, 0, [s * 0.12, 0.2, z * long_body], [s * 0.12, 0.0, z * long_body], 0.05, seg=5)
    tube(m, 0, [0, 0.4, 0.28 * long_body], [0, 0.4 + tail * 0.6, 0.28 * long_body + tail], 0.04, 0.03, 5)
    return m


def duck():
    m = Model(looks("Duck", "Beak", "Nose"))
    ball(m, 0, [0, 0.15, 0], [0.22, 0.15, 0.3], 10, 6)
    ball(m, 0, [0, 0.42, -0.18], 0.14, 10, 6)
    ball(m, 1, [0, 0.4, -0.33], [0.07, 0.03, 0.07], 6, 4)
    for s in (-1, 1):
        ball(m, 2, [s * 0.07, 0.47, -0.29], 0.025, 5, 3)
    return m


def turtle():
    m = Model(looks("Shell", "Leaf", "Nose"))
    m.add(0, blob([0.35, 0.2, 0.42], 12, 5, 0.8, (0, 90)), at=[0, 0.05, 0])
    ball(m, 1, [0, 0.12, -0.48], 0.13, 8, 5)
    for sx in (-1, 1):
        for sz in (-1, 1):
            ball(m, 1, [sx * 0.3, 0.05, sz * 0.3], [0.1, 0.05, 0.08], 6, 4)
        ball(m, 2, [sx * 0.06, 0.17, -0.58], 0.025, 5, 3)
    return m


def fish():
    m = Model(looks("Fish", "FurWhite", "Nose"))
    ball(m, 0, [0, 0.1, 0], [0.12, 0.22, 0.35], 10, 6)
    m.add(0, prism([(0, 0), (0.2, 0.2), (0.2, -0.2)], 0.05), at=[0, 0.1, 0.35], rot=rot_y(-90))
    for s in (-1, 1):
        ball(m, 1, [s * 0.09, 0.16, -0.22], 0.05, 6, 4)
        ball(m, 2, [s * 0.11, 0.16, -0.24], 0.025, 5, 3)
    return m


def car():
    """A round little car facing -z: body, cabin and windows, wheels, lamps."""
    m = Model(looks("CarRed", "Window", "Tyre", "Light"))
    m.add(0, blob([0.85, 0.32, 1.6], 14, 6, 0.45), at=[0, 0.6, 0])
    m.add(0, blob([0.72, 0.36, 0.85], 12, 6, 0.5, (0, 90)), at=[0, 0.82, 0.15])
    m.add(1, blob([0.74, 0.28, 0.7], 12, 5, 0.5, (0, 90)), at=[0, 0.86, 0.15])
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.add(2, torus(0.22, 0.12, 12, 6), at=[sx * 0.8, 0.34, sz * 0.95], rot=rot_z(90))
        ball(m, 3, [sx * 0.52, 0.7, -1.5], 0.12, 8, 5)
    return m


ANIMALS = {"Dog": lambda: animal(0.18, 0.25, 1.1), "Cat": lambda: animal(0.12, 0.45, 1.0),
           "Bunny": lambda: animal(0.45, 0.08, 0.9)}
POOL_ANIMALS = {"Duck": duck, "Turtle": turtle, "Fish": fish}


def base_files():
    out = {}
    used = set()
    groups = [("House/" + k, house_parts(k)) for k in HOUSE_KINDS]
    groups += [(k, f()) for k, f in ATTRACTION_KINDS.items()]
    groups.append(("Sidewalk", sidewalk_parts()))
    for group, parts in groups:
        for i, (_, m) in enumerate(parts):
            name = "%s/Part%d" % (group, i)
            out["meshes/Props/Base/%s.gltf" % name] = gltf_text(name.replace("/", ""), m)
            used |= {n for n, _ in m.materials}
    singles = {"Person": person(), "Car": car()}
    singles.update({k: f() for k, f in ANIMALS.items()})
    singles.update({k: f() for k, f in POOL_ANIMALS.items()})
    for name, m in singles.items():
        out["meshes/Props/Base/%s.gltf" % name] = gltf_text(name, m)
        used |= {n for n, _ in m.materials}
    for name, colour in BASE_LOOKS.items():
        out["materials/Props/Base/%s.json" % name] = material_text(colour, BASE_EXTRA.get(name))
    return out


def building_layout():
    """Per building group, per part: its centre and the material names of its slots, in
    order; the level tool reads this to place the parts."""
    layout = {}
    groups = [("House/" + k, house_parts(k)) for k in HOUSE_KINDS]
    groups += [(k, f()) for k, f in ATTRACTION_KINDS.items()]
    groups.append(("Sidewalk", sidewalk_parts()))
    for group, parts in groups:
        layout[group] = [([round(v, 4) for v in c], [n for n, _ in m.materials]) for c, m in parts]
    singles = {"Person": person(), "Car": car()}
    singles.update({k: f() for k, f in ANIMALS.items()})
    singles.update({k: f() for k, f in POOL_ANIMALS.items()})
    for name, m in singles.items():
        layout[name] = [([0, 0, 0], [n for n, _ in m.materials])]
    return layout
