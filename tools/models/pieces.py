"""The part pieces the racer wears on its head, body, hands and feet."""
import math
from .maths import add, mat_mul, norm, rot_x, rot_y, rot_z
from .shapes import Model, ball, blob, box, fix_winding, frustum, grid_shape, prism, torus, tube
from .racer import HEAD_CENTRE, HEAD_SIZE, POS, palette


# ---------------------------------------------------------------- the part pieces
# Each piece is built where it sits on the racer at rest and written in its bone's space.
# Powers: speed, swim, climb, fly, strong, science; each piece wears its power's shape.

HC = HEAD_CENTRE


def cap(m, slot, margin, front, back, power=0.85, seg=16, rings=7):
    """A shell over the head, `margin` off it, cut at latitude `front` over the eyes and
    `back` at the nape; open below, where the head fills it."""
    size = [h + margin for h in HEAD_SIZE]

    def f(v, p):
        return math.copysign(abs(v) ** p, v)

    def point(i, j):
        lo = 2 * math.pi * j / seg
        low = back + (front - back) * (0.5 + 0.5 * math.cos(lo))
        la = math.radians(low + (90 - low) * i / rings)
        d = [math.cos(la) * math.sin(lo), math.sin(la), math.cos(la) * math.cos(lo)]
        p = [f(d[k], power) * size[k] for k in range(3)]
        n = [f(d[k], 2 - power) / size[k] for k in range(3)]
        return [p, norm(n)]

    m.add(slot, fix_winding(grid_shape(rings, seg, point)), at=HC)


def head4():  # speed: a racing helmet with a ridge, a visor and a tail
    m = Model(palette("PieceRed", "PieceWhite"))
    cap(m, 0, 0.03, 14, -35)
    m.add(1, prism([(0.16, 0.22), (0.0, 0.32), (-0.22, 0.30), (-0.40, 0.26), (-0.38, 0.16)],
                   0.05), at=[0, HC[1], 0], rot=rot_y(-90), flat=True)
    m.add(1, blob([0.24, 0.035, 0.09], 12, 4, 0.7), at=[0, 1.395, 0.29], rot=rot_x(-15))
    return m


def head2():  # swim: a diving mask, its strap and a snorkel
    m = Model(palette("PieceYellow", "PieceGlass"))
    m.add(0, blob([0.25, 0.115, 0.05], 14, 6, 0.6), at=[0, 1.33, 0.265])
    m.add(1, blob([0.215, 0.085, 0.04], 14, 6, 0.6), at=[0, 1.33, 0.292])
    m.add(0, torus(0.3, 0.022, 18, 5), at=[0, 1.34, -0.005], scale=[1.04, 1, 0.98],
          rot=rot_x(8))
    path = [[0.08, 1.14, 0.29], [0.27, 1.18, 0.15], [0.33, 1.36, 0.04], [0.33, 1.72, 0.02]]
    for a, b in zip(path, path[1:]):
        tube(m, 0, a, b, 0.032, 0.032, 8)
        ball(m, 0, b, 0.032, 8, 4)
    m.add(1, frustum(0.045, 0.05, 0.06, 8), at=[0.33, 1.72, 0.02])
    return m


def head3():  # climb: monkey ears, a muzzle and a tuft
    m = Model(palette("PieceBrown", "PieceTan"))
    for s in (1, -1):
        m.add(0, blob([0.12, 0.12, 0.035], 12, 6), at=[s * 0.33, 1.36, -0.02], rot=rot_y(s * 25))
        m.add(1, blob([0.075, 0.075, 0.02], 12, 6), at=[s * 0.338, 1.36, 0.005],
              rot=rot_y(s * 25))
    m.add(1, blob([0.17, 0.1, 0.07], 12, 6), at=[0, 1.2, 0.24])
    for x, tilt in ((-0.06, 20), (0, 0), (0.06, -20)):
        m.add(0, frustum(0.05, 0.0, 0.16, 6), at=[x, 1.55, 0.02], rot=rot_z(tilt), flat=True)
    return m


def head1():  # fly: an aviator's leather cap with ear flaps and goggles up on it
    m = Model(palette("PieceLeather", "PieceGlass"))
    cap(m, 0, 0.025, 18, -30)
    for s in (1, -1):
        m.add(0, blob([0.05, 0.13, 0.1], 8, 6), at=[s * 0.29, 1.26, -0.01])
        at = [s * 0.11, 1.5, 0.23]
        m.add(0, frustum(0.078, 0.072, 0.06, 12), at=at, rot=rot_x(55))
        m.add(1, blob([0.062, 0.062, 0.02], 10, 4), at=add(at, [0, 0.05, 0.035]),
              rot=rot_x(55))
    m.add(0, torus(0.315, 0.018, 18, 4), at=[0, 1.44, -0.01], rot=rot_x(-14))
    return m


def head5():  # strong: a horned helmet with a nose guard
    m = Model(palette("PieceMetal", "PieceIvory"))
    cap(m, 0, 0.04, 18, 0)
    m.add(0, box([0.025, 0.09, 0.02]), at=[0, 1.36, 0.315])
    m.add(1, torus(0.33, 0.028, 18, 5), at=[0, 1.41, 0], scale=[1.02, 1, 1.0])
    for s in (1, -1):
        pts = [[s * 0.26, 1.47, 0], [s * 0.4, 1.54, 0.02], [s * 0.47, 1.68, 0.03],
               [s * 0.46, 1.8, 0.04]]
        rads = [0.07, 0.055, 0.035, 0.0]
        for (a, b), r0, r1 in zip(zip(pts, pts[1:]), rads, rads[1:]):
            tube(m, 1, a, b, r0, r1, 8)
    return m


def head6():  # science and strong: a robot's antenna, ear bolts and big round goggles
    m = Model(palette("PieceMetal", "PieceLime"))
    tube(m, 0, [0, 1.56, 0], [0, 1.84, 0], 0.018, 0.014, 6)
    ball(m, 1, [0, 1.86, 0], 0.05, 10, 6)
    for s in (1, -1):
        m.add(0, frustum(0.075, 0.06, 0.07, 10), at=[s * 0.28, 1.31, 0], rot=rot_z(-s * 90))
        m.add(0, frustum(0.025, 0.015, 0.08, 6), at=[s * 0.35, 1.31, 0], rot=rot_z(-s * 90))
        m.add(0, frustum(0.09, 0.085, 0.07, 12), at=[s * 0.115, 1.33, 0.22], rot=rot_x(90))
        m.add(1, blob([0.07, 0.07, 0.02], 12, 4), at=[s * 0.115, 1.33, 0.292])
    m.add(0, box([0.03, 0.012, 0.02]), at=[0, 1.33, 0.29])
    return m


def head7():  # fly: a propeller beanie
    m = Model(palette("PieceBlue", "PieceRed"))
    cap(m, 0, 0.025, 16, -10)
    m.add(1, blob([0.2, 0.018, 0.11], 12, 4, 0.8), at=[0, 1.39, 0.31])
    m.add(1, frustum(0.02, 0.02, 0.1, 6), at=[0, 1.59, 0])
    ball(m, 1, [0, 1.69, 0], 0.03, 8, 4)
    for a in (0, 180):
        m.add(1, blob([0.16, 0.012, 0.04], 8, 3, 0.8), at=[0.14 * math.cos(math.radians(a)),
              1.69, -0.14 * math.sin(math.radians(a))], rot=mat_mul(rot_y(a + 20), rot_x(12)))
    return m


TORSO_BACK = -0.19


def body5():  # speed: a spoiler on the back and a bolt on the chest
    m = Model(palette("PieceBlack", "PieceYellow"))
    for s in (1, -1):
        m.add(0, box([0.015, 0.06, 0.05]), at=[s * 0.1, 1.02, -0.22], rot=rot_x(-20))
    m.add(0, box([0.24, 0.018, 0.075]), at=[0, 1.08, -0.27], rot=rot_x(-12))
    for sx in (1, -1):
        m.add(0, box([0.015, 0.06, 0.08]), at=[sx * 0.24, 1.08, -0.27])
    m.add(1, prism([(0.04, 0.12), (-0.07, -0.01), (0.0, -0.01), (0.06, 0.1)], 0.03),
          at=[0, 0.88, 0.19], flat=True)
    m.add(1, prism([(0.0, 0.01), (0.07, 0.01), (-0.04, -0.12), (-0.06, -0.1)], 0.03),
          at=[0, 0.88, 0.19], flat=True)
    return m


def body2():  # swim: a swim ring round the waist and a fin on the back
    m = Model(palette("PieceOrange", "PieceWhite"))
    m.add(0, torus(0.26, 0.075, 20, 8), at=[0, 0.64, 0], scale=[1.05, 1, 0.82])
    for a in (45, 135, 225, 315):
        r = math.radians(a)
        m.add(1, blob([0.06, 0.079, 0.079], 6, 5), at=[0.273 * math.sin(r), 0.64,
              0.213 * math.cos(r)], rot=rot_y(a))
    m.add(1, prism([(0.0, 0.0), (0.24, 0.0), (0.02, 0.26)], 0.04), at=[0, 0.82, -0.1],
          rot=rot_y(90), flat=True)
    return m


def body3():  # climb: a backpack, its straps and a coil of rope
    m = Model(palette("PieceLeather", "PieceYellow"))
    m.add(0, blob([0.18, 0.2, 0.08], 12, 6, 0.55), at=[0, 0.86, -0.25])
    m.add(0, blob([0.14, 0.07, 0.05], 10, 4, 0.55), at=[0, 0.74, -0.33])
    for s in (1, -1):
        tube(m, 0, [s * 0.12, 1.06, -0.15], [s * 0.14, 1.09, 0.05], 0.022, 0.022, 6)
        tube(m, 0, [s * 0.14, 1.09, 0.05], [s * 0.12, 0.78, 0.19], 0.022, 0.022, 6)
    m.add(1, torus(0.11, 0.032, 14, 6), at=[0, 0.95, -0.35], rot=rot_x(90))
    m.add(1, torus(0.085, 0.03, 14, 6), at=[0, 0.95, -0.35], rot=rot_x(90))
    m.add(1, torus(0.035, 0.01, 10, 4), at=[0.14, 0.85, 0.18], rot=rot_z(90))
    return m


def wing(m, s):
    for i, (ang, length, width) in enumerate(((8, 0.7, 0.09), (30, 0.6, 0.085),
                                               (52, 0.46, 0.08))):
        outline = [(0.0, -width * 0.7), (length, -width), (length + 0.1, 0.0), (length, width),
                   (0.0, width * 0.7)]
        m.add(i % 2, prism(outline, 0.03), at=[s * 0.08, 0.98 - i * 0.05, -0.25 - 0.01 * i],
              rot=mat_mul(rot_y(0 if s > 0 else 180), mat_mul(rot_z(ang), rot_y(-18))),
              flat=True)


def body4():  # fly: a pair of feathered wings
    m = Model(palette("PieceWhite", "PieceGold"))
    for s in (1, -1):
        wing(m, s)
    m.add(1, blob([0.08, 0.06, 0.04], 8, 5), at=[0, 0.96, -0.22])
    return m


def body1():  # strong: a breastplate, shoulder guards and a belt
    m = Model(palette("PieceMetal", "PieceBrass"))
    m.add(0, blob([0.25, 0.2, 0.06], 14, 6, 0.7), at=[0, 0.87, 0.155])
    for s in (1, -1):
        m.add(0, blob([0.13, 0.1, 0.13], 12, 4, 0.8, (0, 90)), at=[s * 0.25, 0.99, 0],
              rot=rot_z(-s * 25))
        ball(m, 1, [s * 0.15, 0.98, 0.2], 0.025, 6, 4)
    m.add(1, torus(0.25, 0.035, 20, 5), at=[0, 0.62, 0], scale=[1.03, 1, 0.78])
    m.add(1, box([0.06, 0.045, 0.02]), at=[0, 0.62, 0.165])
    return m


def body6():  # science: a tank pack with a dish and glowing tubes
    m = Model(palette("PieceMetal", "PieceLime"))
    m.add(0, frustum(0.12, 0.12, 0.34, 12), at=[0, 0.68, -0.27])
    m.add(0, blob([0.12, 0.05, 0.12], 12, 4, 0.9, (0, 90)), at=[0, 1.02, -0.27])
    tube(m, 0, [0.05, 1.05, -0.27], [0.12, 1.2, -0.3], 0.015, 0.015, 6)
    m.add(0, frustum(0.02, 0.12, 0.07, 12, caps=True), at=[0.12, 1.2, -0.3], rot=rot_z(-30))
    for s in (1, -1):
        m.add(1, frustum(0.035, 0.035, 0.22, 8), at=[s * 0.15, 0.72, -0.25])
        ball(m, 1, [s * 0.15, 0.95, -0.25], 0.035, 8, 4)
    return m


def body7():  # fly and climb: a jetpack with two tanks and flames
    m = Model(palette("PieceMetal", "PieceFlame"))
    m.add(0, box([0.12, 0.12, 0.03]), at=[0, 0.88, -0.2])
    for s in (1, -1):
        at = [s * 0.1, 0.68, -0.29]
        m.add(0, frustum(0.08, 0.08, 0.34, 12), at=at)
        m.add(1, blob([0.08, 0.09, 0.08], 12, 4, 1.0, (0, 90)), at=add(at, [0, 0.34, 0]))
        m.add(0, frustum(0.04, 0.065, 0.07, 10), at=add(at, [0, -0.07, 0]))
        m.add(1, frustum(0.055, 0.0, 0.2, 8), at=add(at, [0, -0.07, 0]), rot=rot_x(180))
    return m


def body8():  # strong and speed: a hero's cape with gold clasps and a badge
    m = Model(palette("PieceRed", "PieceGold"))
    m.add(0, prism([(-0.2, 0.0), (0.2, 0.0), (0.33, -0.58), (0.0, -0.64), (-0.33, -0.58)],
                   0.025), at=[0, 1.06, -0.22], rot=rot_x(14), flat=True)
    m.add(0, blob([0.22, 0.03, 0.12], 12, 4, 0.7), at=[0, 1.07, -0.12])
    for s in (1, -1):
        ball(m, 1, [s * 0.14, 1.04, 0.14], 0.04, 8, 5)
    m.add(1, frustum(0.085, 0.085, 0.025, 5), at=[0, 0.86, 0.185], rot=rot_x(90), flat=True)
    return m


HAND_CENTRE = [0.325, 0.55, 0.01]


def hand1():  # speed: a sweatband and a stripe
    m = Model(palette("PieceRed", "PieceWhite"))
    m.add(0, frustum(0.07, 0.068, 0.07, 12), at=[0.31, 0.6, 0], rot=rot_z(6))
    m.add(1, frustum(0.072, 0.07, 0.018, 12), at=[0.308, 0.627, 0], rot=rot_z(6))
    return m


def hand2():  # climb: a furry paw with claws (the bare hand is hidden)
    m = Model(palette("PieceBrown", "PieceIvory"))
    ball(m, 0, HAND_CENTRE, [0.095, 0.095, 0.09], 10, 6)
    for dx in (-0.04, 0.0, 0.04):
        m.add(1, frustum(0.022, 0.0, 0.1, 6), at=[0.325 + dx, 0.5, 0.06], rot=rot_x(130),
              flat=True)
    return m


def hand3():  # strong: a big boxing glove
    m = Model(palette("PieceRed", "PieceWhite"))
    ball(m, 0, [0.335, 0.53, 0.025], [0.125, 0.135, 0.125], 12, 8)
    ball(m, 0, [0.27, 0.56, 0.085], 0.05, 8, 5)
    m.add(1, frustum(0.085, 0.08, 0.08, 12), at=[0.317, 0.6, 0.0])
    return m


def hand4():  # science: a spanner held in the fist, hanging along the arm
    m = Model(palette("PieceMetal", "PieceOrange"))
    m.add(1, box([0.03, 0.09, 0.03]), at=[0.33, 0.44, 0.02])
    m.add(0, box([0.018, 0.07, 0.018]), at=[0.33, 0.29, 0.02])
    head = [0.33, 0.18, 0.02]
    m.add(0, torus(0.055, 0.02, 10, 4), at=head, rot=rot_x(90))
    m.add(0, box([0.035, 0.025, 0.022]), at=add(head, [0, -0.06, 0]))
    return m


def hand5():  # strong and science: an iron gauntlet with glowing knuckles
    m = Model(palette("PieceIron", "PieceLime"))
    m.add(0, blob([0.13, 0.12, 0.13], 10, 6, 0.35), at=[0.33, 0.52, 0.02])
    m.add(1, box([0.135, 0.025, 0.05]), at=[0.33, 0.47, 0.12])
    m.add(1, frustum(0.09, 0.08, 0.05, 10), at=[0.318, 0.63, 0.0])
    return m


def hand6():  # swim and climb: a webbed fin with climbing claws
    m = Model(palette("PieceSea", "PieceIvory"))
    m.add(0, prism([(-0.08, 0.0), (0.08, 0.0), (0.12, -0.2), (0.0, -0.25), (-0.12, -0.2)],
                   0.025), at=[0.33, 0.55, 0.01], rot=rot_y(90), flat=True)
    m.add(0, torus(0.062, 0.018, 12, 4), at=[0.313, 0.635, 0])
    for dz in (-0.09, 0.0, 0.09):
        m.add(1, frustum(0.02, 0.0, 0.09, 6), at=[0.33, 0.33, 0.01 + dz], rot=rot_x(180),
              flat=True)
    return m


FOOT_CENTRE = [0.13, 0.07, 0.035]


def leg1():  # speed: trainers with a white sole and a winged heel
    m = Model(palette("PieceWhite", "PieceRed"))
    m.add(0, blob([0.095, 0.028, 0.185], 12, 4, 0.6), at=[0.13, 0.02, 0.05])
    m.add(1, prism([(0.0, 0.0), (0.1, 0.02), (0.02, 0.05)], 0.018), at=[0.218, 0.06, 0.0],
          rot=rot_y(-90), flat=True)
    m.add(0, prism([(0.0, 0.0), (-0.12, 0.06), (-0.1, 0.0), (-0.13, -0.02)], 0.015),
          at=[0.2, 0.1, -0.08], rot=rot_y(-90), flat=True)
    return m


def leg2():  # swim: long flippers
    m = Model(palette("PieceYellow", "PieceBlack"))
    m.add(0, prism([(-0.07, -0.02), (0.07, -0.02), (0.15, 0.42), (-0.15, 0.42)], 0.02),
          at=[0.13, 0.015, 0.04], rot=rot_x(90), flat=True)
    m.add(1, blob([0.1, 0.06, 0.1], 10, 4, 0.7), at=[0.13, 0.05, 0.03])
    return m


def leg3():  # climb: spiked boots
    m = Model(palette("PieceLeather", "PieceMetal"))
    m.add(0, frustum(0.1, 0.095, 0.2, 10), at=[0.13, 0.06, 0.0])
    m.add(0, blob([0.1, 0.075, 0.15], 12, 6, 0.7), at=[0.13, 0.07, 0.04])
    for x in (-0.06, 0.0, 0.06):
        for z in (-0.08, 0.12):
            m.add(1, frustum(0.03, 0.0, 0.08, 5), at=[0.13 + x, 0.03, 0.035 + z],
                  rot=rot_x(180), flat=True)
    m.add(1, frustum(0.025, 0.0, 0.07, 5), at=[0.13, 0.05, 0.18], rot=rot_x(70), flat=True)
    return m


def leg4():  # fly: spring boots, coils behind the heel
    m = Model(palette("PieceMetal", "PieceRed"))
    for i in range(4):
        m.add(0, torus(0.05, 0.014, 10, 4), at=[0.13, 0.03 + 0.05 * i, -0.13])
    m.add(1, frustum(0.065, 0.065, 0.025, 10), at=[0.13, 0.0, -0.13])
    m.add(1, frustum(0.065, 0.065, 0.025, 10), at=[0.13, 0.2, -0.13])
    m.add(1, torus(0.09, 0.02, 12, 4), at=[0.13, 0.14, 0])
    return m


def leg5():  # strong: heavy iron boots with brass rivets
    m = Model(palette("PieceIron", "PieceBrass"))
    m.add(0, blob([0.125, 0.1, 0.19], 10, 6, 0.45), at=[0.13, 0.085, 0.045])
    m.add(0, frustum(0.105, 0.1, 0.12, 10), at=[0.13, 0.15, 0.0])
    for z in (-0.05, 0.05, 0.15):
        for s in (1, -1):
            ball(m, 1, [0.13 + s * 0.125, 0.1, z], 0.018, 6, 3)
    return m


def leg6():  # climb and science: magnet boots, a glowing sole on suction pads
    m = Model(palette("PieceLime", "PieceBlack"))
    m.add(0, box([0.07, 0.015, 0.17]), at=[0.13, 0.04, 0.04])
    for z in (-0.08, 0.04, 0.16):
        m.add(1, frustum(0.03, 0.05, 0.025, 10), at=[0.13, 0.0, z])
    m.add(0, frustum(0.03, 0.02, 0.06, 8), at=[0.13, 0.09, -0.13], rot=rot_x(-90))
    m.add(0, torus(0.1, 0.018, 12, 4), at=[0.13, 0.16, 0.0])
    return m


HEADS = [head1, head2, head3, head4, head5, head6, head7]
BODIES = [body1, body2, body3, body4, body5, body6, body7, body8]
HANDS = [hand1, hand2, hand3, hand4, hand5, hand6]
LEGS = [leg1, leg2, leg3, leg4, leg5, leg6]

# Piece nodes: (node name, bone, mesh name, model in rest pose).


def pieces():
    out = []
    for i, f in enumerate(HEADS, 1):
        out.append(("HeadItem%d" % i, "Head", "Head%d" % i, f()))
    for i, f in enumerate(BODIES, 1):
        out.append(("BodyItem%d" % i, "Chest", "Body%d" % i, f()))
    for i, f in enumerate(HANDS, 1):
        right = f()
        out.append(("HandItemR%d" % i, "HandR", "HandR%d" % i, right))
        out.append(("HandItemL%d" % i, "HandL", "HandL%d" % i, right.mirrored()))
    for i, f in enumerate(LEGS, 1):
        right = f()
        out.append(("LegItemR%d" % i, "FootR", "LegR%d" % i, right))
        out.append(("LegItemL%d" % i, "FootL", "LegL%d" % i, right.mirrored()))
    return out


# ---------------------------------------------------------------- the bare body, in chunks
# The assembly screen shows each part on the chunk of body it dresses: the head, the torso,
# the two arms, the two legs, each a mesh of its own in the racer's rest pose (not skinned),
# shaped as the racer's body is. Sub-meshes: the chunk's skin or cloth, then (arms) the hand.


def bare_head():
    m = Model([("Face", (1, 1, 1))])
    m.add(0, blob(HEAD_SIZE, 16, 10, 0.85), at=HC)
    return m


def bare_torso():
    m = Model([("Body", (1, 1, 1))])
    m.add(0, blob([0.26, 0.29, 0.19], 14, 10, 0.75), at=[0, 0.80, 0])
    return m


def bare_arm():
    """The right arm and hand; the left one is its mirror."""
    m = Model([("Arm", (1, 1, 1)), ("Hand", (1, 1, 1))])
    up, low, hand = POS["UpperArmR"], POS["LowerArmR"], POS["HandR"]
    ball(m, 0, up, 0.078)
    tube(m, 0, up, low, 0.07, 0.062, 10)
    ball(m, 0, low, 0.062)
    tube(m, 0, low, [hand[0], hand[1] + 0.02, 0], 0.062, 0.056, 10)
    ball(m, 1, [0.325, 0.55, 0.01], [0.08, 0.085, 0.08])
    ball(m, 1, [0.285, 0.575, 0.055], 0.034, 8, 5)
    return m


def bare_leg(sport):
    """The right leg and foot; the left one is its mirror. Sport: shorts and long shoes."""
    m = Model([("Leg", (1, 1, 1))])
    hip, knee, foot = POS["UpperLegR"], POS["LowerLegR"], POS["FootR"]
    if not sport:
        tube(m, 0, hip, knee, 0.1, 0.088, 10)
        ball(m, 0, knee, 0.088)
        tube(m, 0, knee, [foot[0], 0.1, 0], 0.088, 0.082, 10)
        m.add(0, blob([0.09, 0.07, 0.14], 12, 6, 0.7), at=[0.13, 0.07, 0.035])
    else:
        m.add(0, frustum(0.108, 0.118, 0.18, 10), at=[0.12, 0.37, 0])
        tube(m, 0, [0.12, 0.40, 0], knee, 0.066, 0.06, 8)
        ball(m, 0, knee, 0.06, 8, 5)
        tube(m, 0, knee, [foot[0], 0.1, 0], 0.06, 0.05, 8)
        m.add(0, torus(0.055, 0.018, 10, 5), at=[0.13, 0.15, 0])
        m.add(0, blob([0.085, 0.052, 0.17], 12, 6, 0.65), at=[0.13, 0.052, 0.05])
        m.add(0, blob([0.07, 0.04, 0.05], 8, 4, 0.8), at=[0.13, 0.11, -0.06])
    return m


def bare_pieces():
    """(mesh name, model) of the body chunks, in the racer's rest pose."""
    arm, leg, sport = bare_arm(), bare_leg(False), bare_leg(True)
    return [("BareHead", bare_head()), ("BareTorso", bare_torso()),
            ("BareArmR", arm), ("BareArmL", arm.mirrored()),
            ("BareLegR", leg), ("BareLegL", leg.mirrored()),
            ("BareLegSportR", sport), ("BareLegSportL", sport.mirrored())]
