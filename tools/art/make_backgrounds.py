#!/usr/bin/env python3
"""Writes the full-screen backgrounds: assets/Sprites/Bg/bg_0.png (the hall) and bg_1..bg_10
(one per group of six levels, the chapter table's Bg column), 360 x 640 portrait, and the hall's
pile of picture cubes, assets/Sprites/Menu/ui_menu_hall_pile.png.

Each is a deep two-tone gradient with a soft light behind the middle of the screen, where the
board stands, a few large blurred discs and faint outlines of tilted tiles. The tones are kept
in the middle range so the ivory picture cubes stand out on every one. The hall's top stays well
away from the board camera's clear colour (#2A4A6B), so a background that fails to draw shows.

The hall's pile of picture cubes (Twemoji pictures, fetched once by fetch_twemoji.sh) is a
picture of its own on a clear ground, not part of bg_0: the background is scaled to cover the
window and so loses its bottom in a square or wide window, while the hall places the pile at the
bottom of whatever window it has.

Needs rsvg-convert (librsvg2-bin) and npm. Usage: tools/art/make_backgrounds.py
"""

import os
import random

import artlib

WIDTH, HEIGHT = 720, 1280
# Drawn on the canvas above, written at two thirds of the default window: the pictures are soft,
# so stretching loses nothing visible, while decoding one (the first frame of the hall waits for
# it) and holding it in memory and on the GPU cost a fraction of the full size.
OUT_WIDTH, OUT_HEIGHT = 360, 640

# number: (top, bottom, light, disc colour)
THEMES = {
    0: ("#2D2B5E", "#A8567E", "#FFC48A", "#FFD9A0"),   # hall: indigo evening into a warm dusk
    1: ("#124E55", "#2F8C74", "#BDF2D0", "#E6FFD8"),   # garden teal
    2: ("#173F6E", "#2D7FB0", "#BFE6FF", "#D8F1FF"),   # open sea
    3: ("#33245C", "#6E4C9E", "#E3CCFF", "#F3E0FF"),   # twilight violet
    4: ("#6A2D22", "#B9663D", "#FFD2A6", "#FFE7C2"),   # autumn amber
    5: ("#1F472C", "#52893F", "#DDF5B0", "#F0FFD0"),   # forest
    6: ("#1B2150", "#3E4F92", "#C8D2FF", "#E2E8FF"),   # night indigo
    7: ("#571B46", "#A3426F", "#FFC6DF", "#FFE0EE"),   # berry
    8: ("#7A2F2C", "#CF7C3B", "#FFE0A8", "#FFF0C8"),   # sunset
    9: ("#2D3F57", "#6C8AA8", "#E4F0FF", "#F4F9FF"),   # winter slate
    10: ("#0E4859", "#2A9F98", "#C2FFF2", "#E0FFF8"),  # lagoon
}


def tiles(rng, colour):
    # One tile or none per cell of a loose grid, so they spread over the screen without piling up.
    shapes = []
    columns, rows = 3, 6
    for row in range(rows):
        for column in range(columns):
            if rng.random() < 0.45:
                continue
            size = rng.uniform(70, 140)
            x = (column + rng.uniform(0.2, 0.8)) * WIDTH / columns
            y = (row + rng.uniform(0.2, 0.8)) * HEIGHT / rows
            angle = rng.uniform(-25, 25)
            opacity = rng.uniform(0.06, 0.11)
            shapes.append(f'<rect x="{-size / 2:.1f}" y="{-size / 2:.1f}" width="{size:.1f}" height="{size:.1f}" '
                          f'rx="{size * 0.22:.1f}" fill="{colour}" fill-opacity="0.25" stroke="{colour}" '
                          f'stroke-width="{size * 0.05:.1f}" opacity="{opacity:.3f}" '
                          f'transform="translate({x:.1f} {y:.1f}) rotate({angle:.1f})"/>')
    return "".join(shapes)


def discs(rng, count, colour):
    shapes = []
    for _ in range(count):
        r = rng.uniform(80, 220)
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        shapes.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{colour}" '
                      f'opacity="{rng.uniform(0.05, 0.10):.3f}"/>')
    return "".join(shapes)


# The hall's pile: four picture cubes in a square, and one more on each side. (i, j, layer)
# with i running back to the right and j back to the left; the faces' pictures: left, right, top.
HALL_PILE = [
    (1, 1, 0, "1f34b", "1f347", "2b50"), (1, 0, 0, "1f98b", "1f437", "1f34b"), (0, 1, 0, "1f349", "1f955", "1f33b"),
    (0, 0, 0, "1f34e", "1f427", "1f344"),
    (-1.7, 2.3, 0, "1f419", "1f381", "1f680"), (2.3, -1.7, 0, "1f43b", "1f308", "1f340"),
]


def face(matrix, emoji, shade):
    a, b, c, d, e, f = matrix
    # Drawn in the emoji's own 36 x 36 box, then laid onto the cube's face.
    return (f'<g transform="matrix({a:.4f} {b:.4f} {c:.4f} {d:.4f} {e:.2f} {f:.2f})">'
            f'<rect width="36" height="36" fill="#F0E8D4"/><rect x="1.6" y="1.6" width="32.8" height="32.8" rx="4" fill="#FBF6EA"/>'
            f'<svg x="3.5" y="3.5" width="29" height="29" viewBox="0 0 36 36">{emoji}</svg>'
            f'<rect width="36" height="36" fill="#5A3A1A" opacity="{shade}"/>'
            f'<rect x="0.5" y="0.5" width="35" height="35" fill="none" stroke="#6A4A2A" stroke-width="1"/></g>')


# The pile's picture: drawn on a canvas of this size, the cubes' edge S long, with room around them
# for the shadow's blur.
PILE_WIDTH, PILE_HEIGHT = 600, 250
PILE_OUT = os.path.join(artlib.ASSETS, "Sprites", "Menu", "ui_menu_hall_pile.png")


def hall_pile(folder):
    s = 66.0
    cos, sin = 0.866 * s, 0.5 * s
    # The nearest cube's front corner, so the side cubes' outer edges sit 26 in from the sides
    # and the shadow's blur ends inside the bottom.
    base_x, base_y = PILE_WIDTH / 2, 206.0
    parts = [f'<ellipse cx="{base_x:.0f}" cy="{base_y - 40:.0f}" rx="250" ry="46" fill="#1A0E24" opacity="0.40" '
             'filter="url(#pileShadow)"/>']
    # Back to front, bottom to top, so nearer faces cover farther ones.
    order = sorted(HALL_PILE, key=lambda c: (c[2], -(c[0] + c[1])))
    unit = 1.0 / 36.0
    for index, (i, j, k, left, right, top) in enumerate(order):
        fx = base_x + (i - j) * cos
        fy = base_y - (i + j) * sin - k * s
        lx, ly = fx - cos, fy - sin
        rx, ry = fx + cos, fy - sin
        bx, by = lx + rx - fx, ly + ry - fy

        def e(code):
            return artlib.emoji_inner(folder, code, "h%d_%s_" % (index, code))
        parts.append(face((cos * unit, sin * unit, 0, s * unit, lx, ly - s), e(left), 0.10))
        parts.append(face((cos * unit, -sin * unit, 0, s * unit, fx, fy - s), e(right), 0.26))
        parts.append(face(((bx - lx) * unit, (by - ly) * unit, (fx - lx) * unit, (fy - ly) * unit, lx, ly - s),
                          e(top), 0.0))
    return "".join(parts)


def background_svg(number):
    top, bottom, light, disc = THEMES[number]
    rng = random.Random(1000 + number)
    return artlib.svg_document(WIDTH, HEIGHT, f"""
<defs>
  <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{top}"/><stop offset="0.15" stop-color="{top}"/>
    <stop offset="1" stop-color="{bottom}"/>
  </linearGradient>
  <radialGradient id="glow" cx="50%" cy="45%" r="62%" gradientTransform="translate(0.5 0.45) scale(1.6 1) translate(-0.5 -0.45)">
    <stop offset="0" stop-color="{light}" stop-opacity="0.20"/>
    <stop offset="0.35" stop-color="{light}" stop-opacity="0.13"/>
    <stop offset="0.7" stop-color="{light}" stop-opacity="0.04"/>
    <stop offset="1" stop-color="{light}" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="edge" cx="50%" cy="50%" r="75%">
    <stop offset="0.6" stop-color="#000000" stop-opacity="0"/>
    <stop offset="1" stop-color="#000000" stop-opacity="0.22"/>
  </radialGradient>
  <filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="34"/></filter>
  <filter id="faint" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="2"/></filter>
</defs>
<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#sky)"/>
<g filter="url(#soft)">{discs(rng, 6, disc)}</g>
<g filter="url(#faint)">{tiles(rng, disc)}</g>
<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#glow)"/>
<rect width="{WIDTH}" height="{HEIGHT}" fill="url(#edge)"/>
""")


def pile_svg(folder):
    return artlib.svg_document(PILE_WIDTH, PILE_HEIGHT, f"""
<defs>
  <filter id="pileShadow" x="-20%" y="-50%" width="140%" height="200%"><feGaussianBlur stdDeviation="14"/></filter>
</defs>
{hall_pile(folder)}
""")


def main():
    artlib.require_rsvg()
    for number in THEMES:
        out = os.path.join(artlib.ASSETS, "Sprites", "Bg", "bg_%d.png" % number)
        artlib.rasterise(background_svg(number), out, OUT_WIDTH, OUT_HEIGHT)
    artlib.rasterise(pile_svg(artlib.twemoji_folder()), PILE_OUT, PILE_WIDTH, PILE_HEIGHT)
    print("backgrounds: bg_0..bg_%d and the hall's pile written" % max(THEMES))


if __name__ == "__main__":
    main()
