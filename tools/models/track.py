"""The track pieces' meshes and materials."""
import math
from .maths import rot_x, rot_y
from .shapes import Model, ball, blob, box, fix_winding, frustum, tube
from .gltf import gltf_text, hex_colour, material_text
from .clips import SEAT_HEIGHT


# ---------------------------------------------------------------- track pieces
# Cheap meshes for the obstacles, each in the colour and shape of its power, sized to the
# track's pieces (a road 9 wide, lanes 3 apart). Origin on the ground; the racer comes from -z.

TRACK_LOOKS = {
    "Rock": "#8F8075", "RockHold": "#F2A93B", "PoolTile": "#9FDCF5", "PoolWater": "#4FB5E8",
    "Plank": "#B07A48", "Rope": "#E8D7A8", "BarFrame": "#7A6A60", "Bar": "#C9D2DA",
    "HurdleWhite": "#F7F7F7", "HurdleRed": "#E2453C", "Brick": "#E0703A", "BrickDark": "#B8552E",
    "Mortar": "#E6D6C2", "Terminal": "#7A57DB", "Screen": "#59FAF2", "ChairSeat": "#5C3FB8",
    "ChairMetal": "#A9B2BC", "ArchPillar": "#F2C230", "CheckerWhite": "#F7F7F7",
    "CheckerBlack": "#1F1F24",
}
TRACK_EXTRA = {"PoolWater": {"color": "#4FB5E8BF", "transparent": True},
               "Screen": {"shader": "unlit"}}


def looks(*names):
    return [(n, hex_colour(TRACK_LOOKS[n])) for n in names]


class Noise:
    """A small fixed sequence of numbers in [-1, 1] (the same on every run)."""

    def __init__(self, seed):
        self.state = seed

    def __call__(self):
        self.state = (self.state * 1103515245 + 12345) % 2 ** 31
        return self.state / 2 ** 30 - 1.0


def climb_wall(width=9.0, height=2.5):
    """A rock face at z 0 rising from the ground, bumpy, with coloured holds."""
    m = Model(looks("Rock", "RockHold"))
    noise = Noise(7)
    cols, rows = 12, 4
    grid = [[[width * (i / cols - 0.5), height * j / rows,
              (0 if j in (0, rows) else -0.12 * (1 + noise()))] for i in range(cols + 1)]
            for j in range(rows + 1)]
    verts = [[p, [0, 0, -1]] for row in grid for p in row]
    tris = []
    for j in range(rows):
        for i in range(cols):
            a = j * (cols + 1) + i
            b, c, d = a + 1, a + cols + 1, a + cols + 2
            tris += [(a, c, b), (b, c, d)]
    m.add(0, fix_winding((verts, tris)), flat=True)
    for k in range(28):
        x = width * (0.04 + 0.92 * (k % 7) / 6 - 0.5) + 0.25 * noise()
        y = 0.35 + (height - 0.6) * (k // 7) / 3 + 0.1 * noise()
        m.add(1, blob([0.15, 0.11, 0.1], 5, 3), at=[x, y, -0.15], flat=True)
    return m


def pool_rim(width=9.0, length=10.0, rim=0.4, high=0.25):
    """A tiled rim round a basin of water; the water's top is at y 0."""
    m = Model(looks("PoolTile", "PoolWater"))
    w, l = width / 2, length
    for at, size in (([0, high / 2, -rim / 2], [w + rim, high / 2, rim / 2]),
                     ([0, high / 2, l + rim / 2], [w + rim, high / 2, rim / 2]),
                     ([-w - rim / 2, high / 2, l / 2], [rim / 2, high / 2, l / 2]),
                     ([w + rim / 2, high / 2, l / 2], [rim / 2, high / 2, l / 2])):
        m.add(0, box(size), at=at)
    m.add(1, box([w, 0.01, l / 2]), at=[0, -0.01, l / 2])
    return m


def bridge_planks(width=1.2, length=10.0):
    """Planks across a gap with rope rails on posts, z 0 to `length`."""
    m = Model(looks("Plank", "Rope"))
    noise = Noise(11)
    n = int(length / 0.34)
    for i in range(n):
        z = (i + 0.5) * length / n
        m.add(0, box([width / 2 + 0.04 * noise(), 0.04, 0.14]), at=[0, -0.04, z],
              rot=rot_y(3 * noise()))
    for s in (1, -1):
        posts = [0.0, length / 2, length]
        for z in posts:
            m.add(0, box([0.05, 0.45, 0.05]), at=[s * (width / 2 + 0.05), 0.35, z])
        for a, b in zip(posts, posts[1:]):
            tube(m, 1, [s * (width / 2 + 0.05), 0.75, a], [s * (width / 2 + 0.05), 0.75, b],
                 0.025, 0.025, 5)
    return m


def monkey_bars(length=10.0, height=2.3, width=2.5):
    """Rungs across a frame, `height` up, z 0 to `length`; the first rung at 0.5."""
    m = Model(looks("BarFrame", "Bar"))
    for s in (1, -1):
        m.add(0, box([0.1, 0.1, length / 2 + 0.5]), at=[s * width / 2, height + 0.1, length / 2])
        for z in (-0.4, length + 0.4):
            m.add(0, box([0.12, (height + 0.2) / 2, 0.12]), at=[s * width / 2,
                  (height + 0.2) / 2, z])
    for i in range(int(length)):
        tube(m, 1, [-width / 2, height, 0.5 + i], [width / 2, height, 0.5 + i], 0.05, 0.05, 6)
    return m


def hurdle(width=3.0, height=0.9):
    """Two posts and a striped bar across a lane."""
    m = Model(looks("HurdleWhite", "HurdleRed"))
    for s in (1, -1):
        m.add(0, box([0.05, height / 2, 0.05]), at=[s * width / 2, height / 2, 0])
        m.add(0, box([0.06, 0.03, 0.25]), at=[s * width / 2, 0.03, 0])
    stripes = 6
    for i in range(stripes):
        x0 = -width / 2 + width * i / stripes
        m.add(i % 2, box([width / stripes / 2, 0.07, 0.04]),
              at=[x0 + width / stripes / 2, height - 0.07, 0])
    return m


def brick_wall(width=3.0, height=2.4, depth=0.6):
    """Bricks in bond on a mortar core, its face at z 0, centred on x."""
    m = Model(looks("Brick", "BrickDark", "Mortar"))
    noise = Noise(5)
    bw, bh = 0.75, 0.3
    rows = int(round(height / bh))
    for r in range(rows):
        x = -width / 2 - (bw / 2 if r % 2 else 0)
        k = 0
        while x < width / 2 - 1e-6:
            x0, x1 = max(x, -width / 2), min(x + bw, width / 2)
            inset = 0.01 + 0.01 * noise()
            m.add((r + k) % 3 == 0 and 1 or 0, box([(x1 - x0) / 2 - 0.02, bh / 2 - 0.02,
                  depth / 2 - inset]), at=[(x0 + x1) / 2, r * bh + bh / 2, depth / 2])
            x += bw
            k += 1
    m.add(2, box([width / 2 - 0.01, height / 2 - 0.01, depth / 2 - 0.05]),
          at=[0, height / 2, depth / 2])
    return m


def hacking_terminal():
    """A desk with a screen and keys, facing -z."""
    m = Model(looks("Terminal", "Screen"))
    m.add(0, box([0.45, 0.4, 0.3]), at=[0, 0.4, 0])
    m.add(0, box([0.42, 0.3, 0.04]), at=[0, 1.15, 0.12], rot=rot_x(-10))
    m.add(0, box([0.05, 0.2, 0.05]), at=[0, 0.9, 0.15])
    m.add(1, box([0.38, 0.26, 0.01]), at=[0, 1.15, 0.075], rot=rot_x(-10))
    m.add(1, box([0.3, 0.01, 0.1]), at=[0, 0.81, -0.12])
    return m


def hacking_chair(seat=SEAT_HEIGHT):
    """A swivel chair, its seat `seat` up, its back towards -z."""
    m = Model(looks("ChairSeat", "ChairMetal"))
    m.add(0, blob([0.32, 0.05, 0.3], 10, 4, 0.5), at=[0, seat - 0.05, 0])
    m.add(0, blob([0.3, 0.28, 0.05], 10, 4, 0.5), at=[0, seat + 0.32, -0.3], rot=rot_x(-8))
    m.add(1, frustum(0.035, 0.035, seat - 0.12, 8), at=[0, 0.06, 0])
    for a in range(0, 360, 72):
        m.add(1, box([0.025, 0.02, 0.2]), at=[0.18 * math.sin(math.radians(a)), 0.04,
              0.18 * math.cos(math.radians(a))], rot=rot_y(a))
    return m


def finish_arch(width=9.5, height=4.5):
    """Two pillars and a chequered banner over the road."""
    m = Model(looks("ArchPillar", "CheckerWhite", "CheckerBlack"))
    for s in (1, -1):
        m.add(0, frustum(0.3, 0.25, height, 8), at=[s * width / 2, 0, 0])
        ball(m, 0, [s * width / 2, height + 0.05, 0], 0.32, 8, 5)
    cols, rows = 16, 2
    for i in range(cols):
        for j in range(rows):
            cw = width / cols
            m.add(1 + (i + j) % 2, box([cw / 2, 0.3, 0.06]),
                  at=[-width / 2 + cw * (i + 0.5), height - 0.4 - 0.6 * j, 0])
    return m


TRACK_PIECES = {
    "ClimbWall": climb_wall, "PoolRim": pool_rim, "BridgePlanks": bridge_planks,
    "MonkeyBars": monkey_bars, "Hurdle": hurdle, "BrickWall": brick_wall,
    "HackingTerminal": hacking_terminal, "HackingChair": hacking_chair,
    "FinishArch": finish_arch,
}


def track_files():
    out = {}
    for name, make in TRACK_PIECES.items():
        out["meshes/Props/Track/%s.gltf" % name] = gltf_text(name, make())
    for name, colour in TRACK_LOOKS.items():
        out["materials/Props/Track/%s.json" % name] = material_text(colour, TRACK_EXTRA.get(name))
    return out
