#!/usr/bin/env python3
"""Writes the plain interface pictures that screens tint: white shapes with soft edges.

  assets/Pictures/UI/panel.png    rounded rectangle, nine-sliced (panel.sprite.json)
  assets/Pictures/UI/button.png   rounded rectangle with a darker lower lip, nine-sliced
  assets/Pictures/UI/knob.png     a disc with a soft rim (slider handles, toggles)
  assets/Pictures/UI/frame.png    a rounded outline only, nine-sliced (input fields)

White so that an image's colour gives the tint; the lip and rim are greys, so a tinted button
still shows its depth. Standard library only (PNG written with zlib); the same bytes every run.
Regenerate with:  python3 tools/make_ui_pictures.py
"""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Pictures", "UI")


def write_png(path, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixels[y * width + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def rounded_box(px, py, half_w, half_h, radius):
    """Signed distance to a rounded rectangle centred on the origin (negative inside)."""
    dx = abs(px) - half_w + radius
    dy = abs(py) - half_h + radius
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0) - radius


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def picture(size, shade):
    """shade(x, y) -> (grey 0..1, alpha 0..1) at pixel centres, y down."""
    pixels = []
    for y in range(size):
        for x in range(size):
            grey, alpha = shade(x + 0.5, y + 0.5)
            v = int(round(max(0.0, min(1.0, grey)) * 255))
            pixels.append((v, v, v, int(round(max(0.0, min(1.0, alpha)) * 255))))
    return pixels


def save(name, size, shade, border=None):
    write_png(os.path.join(ROOT, name + ".png"), size, size, picture(size, shade))
    if border is not None:
        settings = {"rect": [0, 0, size, size], "pivot": [0.5, 0.5], "border": [border] * 4, "pixelsPerUnit": 100}
        with open(os.path.join(ROOT, name + ".sprite.json"), "w") as out:
            json.dump(settings, out)
            out.write("\n")


def main():
    os.makedirs(ROOT, exist_ok=True)
    size, half = 64, 32

    def panel(x, y):
        d = rounded_box(x - half, y - half, half - 1, half - 1, 20)
        return 1.0, coverage(d)

    def button(x, y):
        body = rounded_box(x - half, y - half - 3, half - 1, half - 4, 18)
        lip = rounded_box(x - half, y - half, half - 1, half - 1, 20)
        if body <= 0:
            return 1.0, coverage(body)
        return 0.72, coverage(lip)

    def knob(x, y):
        r = math.hypot(x - half, y - half)
        d = r - (half - 2)
        grey = 1.0 if r < half - 6 else 0.82
        return grey, coverage(d)

    def frame(x, y):
        outer = rounded_box(x - half, y - half, half - 1, half - 1, 14)
        inner = rounded_box(x - half, y - half, half - 5, half - 5, 10)
        return 1.0, coverage(outer) * (1.0 - coverage(inner))

    save("panel", size, panel, border=24)
    save("button", size, button, border=24)
    save("knob", size, knob)
    save("frame", size, frame, border=20)


if __name__ == "__main__":
    main()
