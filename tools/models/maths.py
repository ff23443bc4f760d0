"""Small vector and rotation maths for the model builders."""
import math


# ---------------------------------------------------------------- small maths


def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def mul(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def norm(a):
    n = math.sqrt(dot(a, a))
    return [a[0] / n, a[1] / n, a[2] / n] if n > 1e-12 else [0.0, 1.0, 0.0]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def mat_vec(m, v):
    return [dot(m[0], v), dot(m[1], v), dot(m[2], v)]


def rot_x(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rot_z(d):
    c, s = math.cos(math.radians(d)), math.sin(math.radians(d))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def euler(r):
    """The engine's order: z first, then x, then y."""
    return mat_mul(rot_y(r[1]), mat_mul(rot_x(r[0]), rot_z(r[2])))


def align_y(direction):
    """A rotation taking +y to `direction`."""
    d = norm(direction)
    if d[1] > 0.9999:
        return [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    if d[1] < -0.9999:
        return [[1, 0, 0], [0, -1, 0], [0, 0, -1]]
    axis = norm(cross([0, 1, 0], d))
    angle = math.acos(max(-1.0, min(1.0, d[1])))
    c, s, t = math.cos(angle), math.sin(angle), 1 - math.cos(angle)
    x, y, z = axis
    return [[t * x * x + c, t * x * y - s * z, t * x * z + s * y],
            [t * x * y + s * z, t * y * y + c, t * y * z - s * x],
            [t * x * z - s * y, t * y * z + s * x, t * z * z + c]]
