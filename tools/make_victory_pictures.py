#!/usr/bin/env python3
"""Draws the victory popup's pictures (white, tinted by the Image colour) with the standard library:
  assets/Pictures/UI/star.png        a five-pointed star
  assets/Pictures/UI/box_closed.png  a treasure chest with its lid shut and a lock plate
  assets/Pictures/UI/box_open.png    the chest with its lid thrown back
  assets/Pictures/UI/sparkle.png     a four-pointed glint behind a won star
"""
import math
import os

from make_ui_pictures import ROOT, coverage, rounded_box, write_png

SIZE = 128


def star_distance(x, y, cx, cy, outer, inner):
    # Signed distance (negative inside) to a star polygon, by the nearest edge and a winding test.
    points = []
    for i in range(10):
        angle = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(angle), cy - r * math.sin(angle)))
    best = 1e9
    inside = False
    for i in range(10):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % 10]
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
        if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
            inside = not inside
    return -best if inside else best


def draw(name, shade):
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            grey, alpha = shade(x + 0.5, y + 0.5)
            pixels.append((int(round(max(0.0, min(1.0, grey)) * 255)), int(round(max(0.0, min(1.0, grey)) * 255)),
                           int(round(max(0.0, min(1.0, grey)) * 255)), int(round(max(0.0, min(1.0, alpha)) * 255))))
    write_png(os.path.join(ROOT, name + ".png"), SIZE, SIZE, pixels)


def main():
    half = SIZE / 2

    def star(x, y):
        d = star_distance(x, y, half, half + 4, half - 4, (half - 4) * 0.45)
        return (1.0 if d < -6 else 0.8), coverage(d)

    def chest(x, y, lid_open):
        body = rounded_box(x - half, y - (half + 22), 50, 34, 8)
        if lid_open:
            lid = rounded_box(x - half, y - (half - 42), 46, 14, 8)
            inner = rounded_box(x - half, y - (half - 6), 44, 6, 3)
            if inner <= 0:
                return 0.35, 1.0
        else:
            lid = rounded_box(x - half, y - (half - 14), 50, 18, 10)
        plate = rounded_box(x - half, y - (half + 4), 9, 12, 3)
        band = abs(y - (half + 4)) < 3 and body <= 0
        if not lid_open and plate <= 0:
            return 0.55, 1.0
        if band:
            return 0.7, 1.0
        d = min(body, lid)
        return (1.0 if d < -4 else 0.75), coverage(d)

    def sparkle(x, y):
        dx, dy = abs(x - half), abs(y - half)
        r = math.hypot(dx, dy)
        ray = min(dx * (1 + dy / 8), dy * (1 + dx / 8))
        glow = max(0.0, 1.0 - r / half)
        return 1.0, max(glow * glow * 0.6, coverage(ray - 3) * max(0.0, 1.0 - r / half))

    draw("star", star)
    draw("box_closed", lambda x, y: chest(x, y, False))
    draw("box_open", lambda x, y: chest(x, y, True))
    draw("sparkle", sparkle)


if __name__ == "__main__":
    main()
