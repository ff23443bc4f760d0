#!/usr/bin/env python3
"""screens_compare.py PNG...: each screenshot shows something (not one flat colour) and no two look
alike. Reads the 8-bit RGB/RGBA PNGs the game writes, with nothing beyond the standard library."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB(A), non-interlaced PNGs are read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    # Every other pixel of every other row, RGB only: enough to tell screens apart.
    return [tuple(r[x * channels:x * channels + 3]) for r in rows[::2] for x in range(0, width, 2)]


def main(paths):
    images, bad = {}, 0
    for path in paths:
        pixels = read_png(path)
        counts = {}
        for p in pixels:
            counts[p] = counts.get(p, 0) + 1
        top = max(counts.values()) / len(pixels)
        if len(counts) < 64 or top > 0.9:
            print(f"{path}: blank ({len(counts)} colours, the commonest on {top:.0%} of it)")
            bad += 1
        images[path] = pixels
    names = list(images)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            pa, pb = images[a], images[b]
            if len(pa) != len(pb):
                continue
            differ = sum(1 for x, y in zip(pa, pb) if sum(abs(u - v) for u, v in zip(x, y)) > 48)
            if differ < 0.03 * len(pa):
                print(f"{a} and {b} look alike ({differ / len(pa):.1%} of the pixels differ)")
                bad += 1
    print(f"{len(paths)} screenshots, {bad} problem(s)")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
