#!/usr/bin/python3
"""Draws the game's small sprite icons as PNG files under assets/sprites/.

Run with Debian's Python (no extra packages):  /usr/bin/python3 tools/make-sprites.py
The output is committed; run again only to change the pictures.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
SIZE = 128
SAMPLES = 4  # per axis, for smooth edges

POWER_COLOURS = {
    "speed": (255, 210, 63),
    "swim": (63, 167, 255),
    "climb": (190, 128, 70),
    "fly": (191, 233, 255),
    "strong": (255, 90, 79),
    "science": (124, 92, 255),
}
# The powers of the six store parts, in store-part order.
STORE_PARTS = [
    ("speed", "strong"),
    ("science", "strong"),
    ("fly", "climb"),
    ("swim", "climb"),
    ("science", "strong"),
    ("climb", "science"),
]
BACKGROUNDS = [(43, 51, 80), (58, 44, 84), (34, 64, 78), (30, 58, 96), (70, 40, 70), (48, 70, 52)]


def write_png(path, width, height, pixels):
    """pixels: rows from the top, each a list of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) with a in 0..1, or None; x, y in 0..1 from the top-left."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / width
                    y = (py + (sy + 0.5) / SAMPLES) / height
                    c = shade(x, y)
                    if c is None:
                        continue
                    a = c[3]
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),))
        rows.append(row)
    return rows


def rounded_box(x, y, half, radius):
    dx = max(abs(x - 0.5) - (half - radius), 0.0)
    dy = max(abs(y - 0.5) - (half - radius), 0.0)
    return math.hypot(dx, dy) <= radius


def star(x, y, cx, cy, outer, inner, points=5):
    ang = math.atan2(y - cy, x - cx) + math.pi / 2
    r = math.hypot(x - cx, y - cy)
    sector = 2 * math.pi / points
    t = (ang % sector) / sector  # 0..1 across one point
    edge = inner + (outer - inner) * abs(1 - 2 * t) ** 1.0
    return r <= edge


def part_icon(index):
    first, second = STORE_PARTS[index]
    bg = BACKGROUNDS[index]
    c1, c2 = POWER_COLOURS[first], POWER_COLOURS[second]

    def shade(x, y):
        if not rounded_box(x, y, 0.47, 0.14):
            return None
        colour = bg
        if not rounded_box(x, y, 0.43, 0.11):
            colour = (235, 238, 245)  # rim
        if math.hypot(x - 0.38, y - 0.44) <= 0.24:
            colour = c1
        if math.hypot(x - 0.62, y - 0.44) <= 0.24:
            colour = c2 if math.hypot(x - 0.38, y - 0.44) > 0.24 else tuple((a + b) // 2 for a, b in zip(c1, c2))
        if star(x, y, 0.5, 0.45, 0.16, 0.07):
            colour = (255, 255, 255)
        # One dot per store-part number, along the bottom.
        dots = index + 1
        for d in range(dots):
            dx = 0.5 + (d - (dots - 1) / 2) * 0.1
            if math.hypot(x - dx, y - 0.82) <= 0.035:
                colour = (255, 255, 255)
        return colour + (1.0,)

    return render(SIZE, SIZE, shade)


def circle(size):
    def shade(x, y):
        return (255, 255, 255, 1.0) if math.hypot(x - 0.5, y - 0.5) <= 0.48 else None

    return render(size, size, shade)


def soft_dot(size):
    def shade(x, y):
        r = math.hypot(x - 0.5, y - 0.5) / 0.5
        return (255, 255, 255, max(0.0, 1.0 - r) ** 1.5) if r < 1 else None

    return render(size, size, shade)


# The screen-edge arrows of the base point along +x (right) at rest; the game turns them.
ARROW_COLOURS = {
    "arrow": ((255, 206, 64), None),
    "pinBrick": ((52, 128, 246), "brick"),
    "pinDiamond": ((150, 72, 226), "diamond"),
}


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def pin_arrow(colour, symbol):
    """A round pin with its point to the right, a white rim, and the symbol of what it marks."""
    cx, cy, r = 0.40, 0.5, 0.27
    tip = ((0.50, 0.25), (0.50, 0.75), (0.94, 0.5))
    centroid = (sum(p[0] for p in tip) / 3, sum(p[1] for p in tip) / 3)
    rim = tuple((centroid[0] + (px - centroid[0]) * 1.22, centroid[1] + (py - centroid[1]) * 1.22) for px, py in tip)

    def shade(x, y):
        d = math.hypot(x - cx, y - cy)
        if d <= r or in_triangle(x, y, *tip):
            c = colour
            if symbol == "brick" and abs(x - cx) <= 0.14 and abs(y - cy) <= 0.075:
                c = (232, 112, 58)
                if abs(y - cy) <= 0.008 or (abs(x - cx) <= 0.008 and y < cy) or (abs(x - cx - 0.07) <= 0.008 and y > cy):
                    c = (255, 236, 220)  # mortar
            if symbol == "diamond" and abs(x - cx) / 0.12 + abs(y - cy) / 0.15 <= 1.0:
                c = (150, 236, 255) if x < cx else (210, 248, 255)
            if symbol is None and d <= 0.1:
                c = (255, 255, 255)
            return c + (1.0,)
        if d <= r + 0.05 or in_triangle(x, y, *rim):
            return (255, 255, 255, 1.0)
        return None

    return render(SIZE, SIZE, shade)


def main():
    for i in range(len(STORE_PARTS)):
        write_png(os.path.join(ROOT, "UI", "part%d.png" % i), SIZE, SIZE, part_icon(i))
    write_png(os.path.join(ROOT, "UI", "circle.png"), 64, 64, circle(64))
    write_png(os.path.join(ROOT, "Effects", "softdot.png"), 32, 32, soft_dot(32))
    for name, (colour, symbol) in ARROW_COLOURS.items():
        write_png(os.path.join(ROOT, "UI", name + ".png"), SIZE, SIZE, pin_arrow(colour, symbol))


if __name__ == "__main__":
    main()
