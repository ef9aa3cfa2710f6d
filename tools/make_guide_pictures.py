#!/usr/bin/env python3
"""Writes the tutorial overlay's pictures, white so that an image's colour tints them.

  assets/Pictures/UI/hand.png        a pointing hand, finger up (tip near the top, 30% from the left)
  assets/Pictures/UI/arrow.png       a long arrow pointing right, drawn to be stretched wide
  assets/Pictures/UI/arrow_down.png  a short arrow pointing down

Standard library only, reusing make_ui_pictures' writer; the same bytes every run.
Regenerate with:  python3 tools/make_guide_pictures.py
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_ui_pictures import ROOT, coverage, rounded_box, save  # noqa: E402


def triangle(px, py, a, b, c):
    """Signed distance to a triangle (negative inside), good enough for soft edges."""
    def edge(p0, p1):
        ex, ey = p1[0] - p0[0], p1[1] - p0[1]
        length = math.hypot(ex, ey)
        return ((px - p0[0]) * ey - (py - p0[1]) * ex) / length
    edges = (edge(a, b), edge(b, c), edge(c, a))
    # Either winding: inside is where every edge agrees in sign.
    return min(max(edges), max(-e for e in edges))


def main():
    os.makedirs(ROOT, exist_ok=True)
    size = 128

    def hand(x, y):
        finger = rounded_box(x - 38, y - 40, 11, 34, 11)
        palm = rounded_box(x - 62, y - 92, 36, 30, 18)
        knuckles = rounded_box(x - 78, y - 64, 22, 12, 10)
        d = min(finger, palm, knuckles)
        grey = 1.0 if d < -3 else 0.78
        return grey, coverage(d)

    def arrow(x, y):
        shaft = rounded_box(x - 50, y - 64, 48, 14, 6)
        head = triangle(x, y, (84, 20), (126, 64), (84, 108))
        d = min(shaft, head)
        return 1.0, coverage(d)

    def arrow_down(x, y):
        shaft = rounded_box(x - 64, y - 40, 16, 36, 6)
        head = triangle(x, y, (110, 66), (64, 122), (18, 66))
        d = min(shaft, head)
        grey = 1.0 if d < -4 else 0.8
        return grey, coverage(d)

    save("hand", size, hand)
    save("arrow", size, arrow)
    save("arrow_down", size, arrow_down)


if __name__ == "__main__":
    main()
