#!/usr/bin/env python3
"""Writes the placeholder block pictures and their materials.

  assets/Pictures/Blocks/picture_NN.png   90 pictures, 128 x 128 RGBA
  assets/Material/imageMat N.mat          90 materials (shader "Block"), N = 1..90

Picture N is shape (N - 1) % 10 in colour (N - 1) // 10: ten shapes that differ in outline
(circle, square, triangle, diamond, star, heart, ring, cross, hexagon, crescent) times nine
colours far apart in hue and lightness, so any two pictures differ in shape, in colour or in
both, and stay readable on a small tile. The shape is drawn opaque with a darker rim on a
transparent ground; the block shader shows its ivory body through the ground.

Standard library only (PNG written with zlib); the output is the same on every run.
Regenerate with:  python3 tools/make_block_pictures.py
"""

import math
import os
import struct
import sys
import zlib

SIZE = 128
COUNT = 90

COLOURS = [
    ("red", (0.85, 0.13, 0.13)),
    ("orange", (0.96, 0.50, 0.02)),
    ("gold", (0.85, 0.66, 0.00)),
    ("green", (0.13, 0.60, 0.18)),
    ("teal", (0.00, 0.58, 0.60)),
    ("blue", (0.10, 0.32, 0.85)),
    ("purple", (0.50, 0.18, 0.72)),
    ("pink", (0.93, 0.30, 0.62)),
    ("black", (0.15, 0.15, 0.18)),
]


def length(x, y):
    return math.sqrt(x * x + y * y)


def circle(x, y, r):
    return length(x, y) - r


def box(x, y, hx, hy, rr):
    dx, dy = abs(x) - hx + rr, abs(y) - hy + rr
    return length(max(dx, 0.0), max(dy, 0.0)) + min(max(dx, dy), 0.0) - rr


def polygon(x, y, sides, r, turn):
    angle = math.atan2(x, y) + turn
    sector = 2.0 * math.pi / sides
    a = math.fmod(angle + 100.0 * sector, sector) - sector * 0.5
    return length(x, y) * math.cos(a) - r * math.cos(sector * 0.5)


def star(x, y, r, inner):
    # Signed distance to a five-pointed star: to the nearest outline edge, negative inside.
    points = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        radius = r if k % 2 == 0 else r * inner
        points.append((radius * math.cos(a), radius * math.sin(a)))
    best = 1e9
    inside = False
    for i in range(10):
        ax, ay = points[i]
        bx, by = points[(i + 1) % 10]
        best = min(best, segment(x, y, ax, ay, bx, by))
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return -best if inside else best


def segment(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    wx, wy = px - ax, py - ay
    t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
    return length(wx - vx * t, wy - vy * t)


def heart(x, y):
    scale = 0.8
    qx, qy = abs(x) * scale, y * scale + 0.52
    if qy + qx > 1.0:
        d = length(qx - 0.25, qy - 0.75) - math.sqrt(2.0) / 4.0
    else:
        inside = -1.0 if qx - qy < 0.0 else 1.0
        m = 0.5 * max(qx + qy, 0.0)
        d = math.sqrt(min((qx) ** 2 + (qy - 1.0) ** 2, (qx - m) ** 2 + (qy - m) ** 2)) * inside
    return d / scale


def shape(index, x, y):
    if index == 0:
        return circle(x, y, 0.74)
    if index == 1:
        return box(x, y, 0.66, 0.66, 0.12)
    if index == 2:
        return polygon(x, y + 0.14, 3, 0.84, 0.0)
    if index == 3:
        return polygon(x, y, 4, 0.84, 0.0)
    if index == 4:
        return star(x, y + 0.04, 0.90, 0.45)
    if index == 5:
        return heart(x, y)
    if index == 6:
        return abs(circle(x, y, 0.56)) - 0.20
    if index == 7:
        return min(box(x, y, 0.74, 0.24, 0.05), box(x, y, 0.24, 0.74, 0.05))
    if index == 8:
        return polygon(x, y, 6, 0.76, math.pi / 6)
    return max(circle(x, y, 0.76), -circle(x - 0.36, y - 0.22, 0.60))


def picture(number):
    shape_index = (number - 1) % 10
    _, colour = COLOURS[(number - 1) // 10]
    pixel = 2.0 / SIZE
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # PNG filter type: none
        for px in range(SIZE):
            # Rows run from the top of the picture down; the maths has y up.
            x = (px + 0.5) * pixel - 1.0
            y = 1.0 - (py + 0.5) * pixel
            d = shape(shape_index, x, y)
            coverage = max(0.0, min(1.0, 0.5 - d / pixel))
            rim = max(0.0, min(1.0, (d + 0.07) / pixel + 0.5))
            c = [v + (v * 0.5 - v) * rim for v in colour]
            row += bytes([round(c[0] * 255), round(c[1] * 255), round(c[2] * 255), round(coverage * 255)])
        rows.append(bytes(row))
    return png(SIZE, SIZE, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    pictures = os.path.join(root, "assets", "Pictures", "Blocks")
    materials = os.path.join(root, "assets", "Material")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for n in range(1, COUNT + 1):
        with open(os.path.join(pictures, f"picture_{n:02d}.png"), "wb") as f:
            f.write(picture(n))
        material = ('{"shader": "Block", "color": "#FFFFFFFF", "texture": "Pictures/Blocks/picture_%02d",\n'
                    ' "colors": {"_FresenlColor": "#FFFFFFFF"},\n'
                    ' "floats": {"_RimIntensity": 0, "_RimPower": 1, "_RimScale": 0.6,'
                    ' "_SpeuclarPower": 1, "_SpecularScale": 0.6}}\n') % n
        with open(os.path.join(materials, f"imageMat {n}.mat"), "w", encoding="ascii") as f:
            f.write(material)
    print(f"wrote {COUNT} pictures to {pictures} and {COUNT} materials to {materials}", file=sys.stderr)


if __name__ == "__main__":
    main()
