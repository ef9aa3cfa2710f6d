#!/usr/bin/env python3
"""Writes the hall's and the level list's pictures, drawn by code until the art is in.

  assets/Sprites/Menu/ui_menu_bm_star2.png   an earned star (gold)
  assets/Sprites/Menu/ui_menu_bm_star3.png   a star not earned yet (grey hollow)
  assets/Sprites/Menu/ui_menu_lock.png       the padlock of a locked level
  assets/Sprites/Menu/ui_menu_box.png        the treasure-box marker of a box level
  assets/Sprites/Menu/ui_menu_title.png      the hall's title plate
  assets/Sprites/Bg/bg_0.png .. bg_5.png     full-screen backgrounds: 0 the hall, 1..5 the
                                             numbers of the chapter table's Bg column

Standard library only (PNG written with zlib); the same bytes every run.
Regenerate with:  python3 tools/make_menu_pictures.py
"""

import math
import os

from make_ui_pictures import coverage, rounded_box
from make_ui_pictures import write_png as write_ui_png

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")


def write_png(path, width, height, pixels):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_ui_png(path, width, height, pixels)


def clamp(v):
    return max(0.0, min(1.0, v))


def rgba(r, g, b, a):
    return (int(round(clamp(r) * 255)), int(round(clamp(g) * 255)), int(round(clamp(b) * 255)),
            int(round(clamp(a) * 255)))


def render(width, height, shade):
    return [rgba(*shade(x + 0.5, y + 0.5)) for y in range(height) for x in range(width)]


def star_points(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / 5
        points.append((cx + radius * math.sin(angle), cy - radius * math.cos(angle)))
    return points


def inside(points, x, y):
    """Even-odd point-in-polygon test."""
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def supersampled(points, x, y, n=4):
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(points, x - 0.5 + (i + 0.5) / n, y - 0.5 + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def star(filled):
    size = 64
    rim = star_points(32, 34, 31, 13)
    body = star_points(32, 34, 25, 10.5)

    def shade(x, y):
        outer = supersampled(rim, x, y)
        if outer == 0:
            return 0, 0, 0, 0
        core = supersampled(body, x, y)
        t = clamp((y - 8) / 52)
        if filled:
            r, g, b = 1.0, 0.86 - 0.22 * t, 0.30 - 0.18 * t
            er, eg, eb = 0.78, 0.44, 0.06
        else:
            r, g, b = 0.78, 0.74, 0.70
            er, eg, eb = 0.50, 0.46, 0.43
        return (er + (r - er) * core, eg + (g - eg) * core, eb + (b - eb) * core, outer)

    return size, size, shade


def lock():
    size = 64

    def shade(x, y):
        body = rounded_box(x - 32, y - 42, 20, 16, 5)
        ring_r = math.hypot(x - 32, y - 26)
        ring = abs(ring_r - 13) - 3.5 if y < 30 else (abs(abs(x - 32) - 13) - 3.5 if y < 30 else 99)
        if y >= 26 and y < 30:
            ring = abs(abs(x - 32) - 13) - 3.5
        hole = math.hypot(x - 32, y - 40) - 4
        if body < 0:
            if hole < 0 or (abs(x - 32) < 2 and 40 < y < 49):
                return 0.30, 0.22, 0.16, 1.0
            return 0.93, 0.72, 0.30, coverage(body)
        return 0.36, 0.30, 0.26, coverage(ring)

    return size, size, shade


def box():
    size = 64

    def shade(x, y):
        lid = rounded_box(x - 32, y - 22, 26, 9, 4)
        chest = rounded_box(x - 32, y - 43, 24, 14, 3)
        clasp = rounded_box(x - 32, y - 31, 5, 6, 2)
        if clasp < 0:
            return 1.0, 0.85, 0.30, 1.0
        if lid < 0:
            band = abs(x - 32) < 3
            return (0.95, 0.75, 0.25, coverage(lid)) if band else (0.70, 0.36, 0.16, coverage(lid))
        if chest < 0:
            band = abs(x - 32) < 3
            return (0.95, 0.75, 0.25, 1.0) if band else (0.60, 0.30, 0.13, coverage(chest))
        return 0, 0, 0, 0

    return size, size, shade


def title():
    width, height = 256, 96

    def shade(x, y):
        d = rounded_box(x - 128, y - 48, 124, 44, 30)
        inner = rounded_box(x - 128, y - 48, 116, 36, 24)
        t = y / height
        if inner < 0:
            return 1.0, 0.80 - 0.25 * t, 0.30 - 0.15 * t, 1.0
        return 0.55, 0.27, 0.08, coverage(d)

    return width, height, shade


BACKGROUNDS = [
    ((0.16, 0.26, 0.42), (0.38, 0.58, 0.78)),  # hall: evening blue
    ((0.12, 0.34, 0.30), (0.50, 0.76, 0.60)),  # 1 meadow
    ((0.40, 0.20, 0.16), (0.92, 0.62, 0.40)),  # 2 sunset
    ((0.20, 0.16, 0.38), (0.60, 0.50, 0.86)),  # 3 dusk
    ((0.10, 0.28, 0.46), (0.46, 0.80, 0.90)),  # 4 sea
    ((0.34, 0.30, 0.14), (0.88, 0.80, 0.48)),  # 5 sand
]


def background(index):
    width, height = 108, 192
    top, bottom = BACKGROUNDS[index]

    def shade(x, y):
        t = y / height
        r, g, b = (top[i] * (1 - t) + bottom[i] * t for i in range(3))
        # a soft lattice of cube faces, so fades and changes are visible at a glance
        cx, cy = (x % 36) - 18, ((y + 9 * index) % 36) - 18
        d = rounded_box(cx, cy, 11, 11, 3)
        glow = 0.06 * coverage(d * 0.5)
        return r + glow, g + glow, b + glow, 1.0

    return width, height, shade


def main():
    menu = os.path.join(ASSETS, "Menu")
    for name, (w, h, shade) in [("ui_menu_bm_star2", star(True)), ("ui_menu_bm_star3", star(False)),
                                ("ui_menu_lock", lock()), ("ui_menu_box", box()), ("ui_menu_title", title())]:
        write_png(os.path.join(menu, name + ".png"), w, h, render(w, h, shade))
    for n in range(len(BACKGROUNDS)):
        w, h, shade = background(n)
        write_png(os.path.join(ASSETS, "Bg", "bg_%d.png" % n), w, h, render(w, h, shade))


if __name__ == "__main__":
    main()
