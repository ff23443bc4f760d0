"""Rounded primitive shapes and the Model builder that places them on material slots."""
import math
from .maths import add, align_y, cross, dot, mat_vec, mul, norm, sub


# ---------------------------------------------------------------- shapes
# A shape is (vertices, triangles): vertices are [position, normal], triangles wind so that
# cross(b - a, c - a) points out of the surface, as our world wants.


def grid_shape(rows, cols, point):
    """A surface from point(i, j) -> (position, normal), i in rings 0..rows, j around."""
    verts = []
    for i in range(rows + 1):
        for j in range(cols):
            verts.append(point(i, j))
    tris = []
    for i in range(rows):
        for j in range(cols):
            a, b = i * cols + j, i * cols + (j + 1) % cols
            c, d = a + cols, b + cols
            tris += [(a, c, b), (b, c, d)]
    return verts, tris


def fix_winding(shape):
    """Turns each triangle so that its face points the way its vertex normals do."""
    verts, tris = shape
    out = []
    for a, b, c in tris:
        pa, pb, pc = verts[a][0], verts[b][0], verts[c][0]
        f = cross(sub(pb, pa), sub(pc, pa))
        n = add(add(verts[a][1], verts[b][1]), verts[c][1])
        out.append((a, b, c) if dot(f, n) >= 0 else (a, c, b))
    # Collapsed triangles (at the poles) are dropped.
    keep = []
    for a, b, c in out:
        pa, pb, pc = verts[a][0], verts[b][0], verts[c][0]
        if dot(cross(sub(pb, pa), sub(pc, pa)), cross(sub(pb, pa), sub(pc, pa))) > 1e-14:
            keep.append((a, b, c))
    return verts, keep


def blob(size, seg=12, rings=8, power=1.0, lat=(-90, 90)):
    """A rounded box: a superellipsoid of half-size `size`; power 1 is an ellipsoid, lower is
    boxier. `lat` keeps only the latitudes between two angles (a dome is (0, 90))."""
    e = power

    def f(v, p):
        return math.copysign(abs(v) ** p, v)

    def point(i, j):
        la = math.radians(lat[0] + (lat[1] - lat[0]) * i / rings)
        lo = 2 * math.pi * j / seg
        d = [math.cos(la) * math.sin(lo), math.sin(la), math.cos(la) * math.cos(lo)]
        p = [f(d[k], e) * size[k] for k in range(3)]
        # The gradient of |x/a|^(2/e) + ... gives the normal.
        n = [f(d[k], 2 - e) / size[k] for k in range(3)]
        return [p, norm(n)]

    verts, tris = grid_shape(rings, seg, point)
    if lat[0] > -90:  # a dome: close its open bottom with a flat cap
        y = verts[0][0][1]
        base = len(verts)
        verts.append([[0.0, y, 0.0], [0, -1, 0]])
        verts += [[verts[j][0], [0, -1, 0]] for j in range(seg)]
        tris += [(base, base + 1 + j, base + 1 + (j + 1) % seg) for j in range(seg)]
    return fix_winding((verts, tris))


def frustum(r0, r1, h, seg=10, caps=True):
    """A cone cut along y from 0 (radius r0) to h (radius r1)."""
    slope = (r0 - r1) / h if h else 0.0
    verts, tris = [], []
    for i, (y, r) in enumerate(((0.0, r0), (h, r1))):
        for j in range(seg):
            a = 2 * math.pi * j / seg
            verts.append([[r * math.sin(a), y, r * math.cos(a)],
                          norm([math.sin(a), slope, math.cos(a)])])
    for j in range(seg):
        a, b = j, (j + 1) % seg
        tris += [(a, a + seg, b), (b, a + seg, b + seg)]
    if caps:
        for y, r, ny in ((0.0, r0, -1), (h, r1, 1)):
            if r <= 0:
                continue
            base = len(verts)
            verts.append([[0.0, y, 0.0], [0, ny, 0]])
            for j in range(seg):
                a = 2 * math.pi * j / seg
                verts.append([[r * math.sin(a), y, r * math.cos(a)], [0, ny, 0]])
            for j in range(seg):
                tris.append((base, base + 1 + j, base + 1 + (j + 1) % seg))
    return fix_winding((verts, tris))


def torus(R, r, seg=16, sides=6):
    def point(i, j):
        u = 2 * math.pi * j / seg
        v = 2 * math.pi * i / sides
        c = [R * math.sin(u), 0, R * math.cos(u)]
        n = [math.cos(v) * math.sin(u), math.sin(v), math.cos(v) * math.cos(u)]
        return [add(c, mul(n, r)), n]

    # The last ring of the tube repeats the first, so the seam has vertices of its own.
    return fix_winding(grid_shape(sides, seg, point))


def box(size):
    """A box of half-size `size`, each face its own four vertices."""
    verts, tris = [], []
    for axis in range(3):
        for s in (-1, 1):
            n = [0, 0, 0]
            n[axis] = s
            u, v = [(1, 2), (2, 0), (0, 1)][axis]
            base = len(verts)
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0, 0, 0]
                p[axis] = s * size[axis]
                p[u] = a * size[u]
                p[v] = b * size[v]
                verts.append([p, list(n)])
            tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return fix_winding((verts, tris))


def prism(outline, depth):
    """A flat plate: a convex outline in x-y (in order around), `depth` thick along z."""
    verts, tris = [], []
    n = len(outline)
    for z, nz in ((depth / 2, 1), (-depth / 2, -1)):
        base = len(verts)
        for x, y in outline:
            verts.append([[x, y, z], [0, 0, nz]])
        for j in range(1, n - 1):
            tris.append((base, base + j, base + j + 1))
    for j in range(n):
        (x0, y0), (x1, y1) = outline[j], outline[(j + 1) % n]
        side = norm([y1 - y0, x0 - x1, 0])
        cx = sum(p[0] for p in outline) / n
        cy = sum(p[1] for p in outline) / n
        if dot(side, [x0 - cx, y0 - cy, 0]) < 0:
            side = mul(side, -1)
        base = len(verts)
        for p in ([x0, y0, depth / 2], [x1, y1, depth / 2], [x1, y1, -depth / 2],
                  [x0, y0, -depth / 2]):
            verts.append([p, side])
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return fix_winding((verts, tris))


# ---------------------------------------------------------------- meshes being built


class Model:
    """Triangles per material slot; every vertex bound to a joint index (or blended)."""

    def __init__(self, materials):
        self.materials = materials  # [(name, colour)]
        self.slots = [[] for _ in materials]  # per slot: list of (p, n, joints, weights)
        self.tris = [[] for _ in materials]

    def add(self, slot, shape, at=(0, 0, 0), rot=None, scale=(1, 1, 1), joint=0, flat=False,
            weigh=None):
        verts, tris = shape
        m = rot if rot is not None else [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        inv_s = [1 / scale[0], 1 / scale[1], 1 / scale[2]]
        placed = []
        for p, n in verts:
            wp = add(mat_vec(m, [p[0] * scale[0], p[1] * scale[1], p[2] * scale[2]]), at)
            wn = norm(mat_vec(m, [n[0] * inv_s[0], n[1] * inv_s[1], n[2] * inv_s[2]]))
            placed.append((wp, wn))
        flip = scale[0] * scale[1] * scale[2] < 0
        out = self.slots[slot]
        tris_out = self.tris[slot]

        def vertex(p, n):
            jw = weigh(p) if weigh else ((joint,), (1.0,))
            out.append((p, n, jw[0], jw[1]))
            return len(out) - 1

        if flat:
            for a, b, c in tris:
                if flip:
                    b, c = c, b
                pa, pb, pc = placed[a][0], placed[b][0], placed[c][0]
                fn = norm(cross(sub(pb, pa), sub(pc, pa)))
                tris_out.append((vertex(pa, fn), vertex(pb, fn), vertex(pc, fn)))
        else:
            index = [vertex(p, n) for p, n in placed]
            for a, b, c in tris:
                tris_out.append((index[a], index[c], index[b]) if flip
                                else (index[a], index[b], index[c]))

    def triangles(self):
        return sum(len(t) for t in self.tris)

    def moved(self, offset):
        """A copy with every vertex moved by `offset` (a piece in its bone's space)."""
        m = Model(self.materials)
        m.slots = [[(add(p, offset), n, j, w) for p, n, j, w in s] for s in self.slots]
        m.tris = [list(t) for t in self.tris]
        return m

    def mirrored(self):
        """The same model with x turned round (the left piece of a right one)."""
        m = Model(self.materials)
        m.slots = [[([-p[0], p[1], p[2]], [-n[0], n[1], n[2]], j, w) for p, n, j, w in s]
                   for s in self.slots]
        m.tris = [[(a, c, b) for a, b, c in t] for t in self.tris]
        return m


def tube(model, slot, p0, p1, r0, r1=None, seg=8, joint=0, flat=False):
    """A limb or bar from p0 to p1."""
    r1 = r0 if r1 is None else r1
    d = sub(p1, p0)
    h = math.sqrt(dot(d, d))
    model.add(slot, frustum(r0, r1, h, seg), at=p0, rot=align_y(d), joint=joint, flat=flat)


def ball(model, slot, at, r, seg=10, rings=6, joint=0, flat=False, power=1.0):
    size = r if isinstance(r, (list, tuple)) else (r, r, r)
    model.add(slot, blob(size, seg, rings, power), at=at, joint=joint, flat=flat)
