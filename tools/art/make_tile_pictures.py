#!/usr/bin/env python3
"""Writes the push-tile pictures, one per tile id, and the card back.

  assets/Common/Res/Picture/CommonCard1/<id>.png   96 x 128, one for every id of the tile table:
      1 blank (a plain face), 2 barrier (a stone block), 3 null (a hole),
      101-134 the mahjong set, drawn here: dots, bamboo and characters 1-9, winds and dragons,
      135-142 flowers and seasons (Twemoji with their number),
      201-250 the fruit set (Twemoji fruit, vegetables and sweets, list below)
  assets/Common/Res/Picture/CommonCard1/beimian.png  the card back

The mahjong faces are pips and CJK text drawn by this script (text in WenQuanYi Micro Hei and
DejaVu Sans, both installed by scripts/setup), so a rebuild on a set-up machine gives the same
pixels. Needs rsvg-convert (librsvg2-bin) and npm (for fetch_twemoji.sh, run once).
Usage: tools/art/make_tile_pictures.py [--preview FILE]
"""

import argparse
import os

import artlib

W, H = 96, 128
DW, DH = 192, 256          # drawn at twice the written size
OUT = os.path.join(artlib.ASSETS, "Common", "Res", "Picture", "CommonCard1")
CJK = "WenQuanYi Micro Hei"

# 201..250, in order: easy to tell apart in colour and outline on a small board.
FRUITS = [
    ("1f34e", "red apple"), ("1f34f", "green apple"), ("1f350", "pear"), ("1f34a", "tangerine"),
    ("1f34b", "lemon"), ("1f34c", "banana"), ("1f349", "watermelon"), ("1f347", "grapes"),
    ("1f353", "strawberry"), ("1fad0", "blueberries"), ("1f348", "melon"), ("1f352", "cherries"),
    ("1f351", "peach"), ("1f96d", "mango"), ("1f34d", "pineapple"), ("1f965", "coconut"),
    ("1f95d", "kiwi"), ("1f345", "tomato"), ("1fad2", "olive"), ("1f951", "avocado"),
    ("1f346", "aubergine"), ("1f954", "potato"), ("1f955", "carrot"), ("1f33d", "corn"),
    ("1f336", "chilli"), ("1fad1", "bell pepper"), ("1f952", "cucumber"), ("1f96c", "leafy green"),
    ("1f966", "broccoli"), ("1f9c4", "garlic"), ("1f9c5", "onion"), ("1f344", "mushroom"),
    ("1f95c", "peanuts"), ("1f330", "chestnut"), ("1fada", "ginger"), ("1fadb", "pea pod"),
    ("1f360", "sweet potato"), ("1f35e", "bread"), ("1f950", "croissant"), ("1f968", "pretzel"),
    ("1f9c0", "cheese"), ("1f369", "doughnut"), ("1f36a", "cookie"), ("1f370", "shortcake"),
    ("1f9c1", "cupcake"), ("1f36d", "lollipop"), ("1f36b", "chocolate"), ("1f36f", "honey pot"),
    ("1f95e", "pancakes"), ("1f368", "ice cream"),
]
FLOWERS = ["1f338", "1f33a", "1f33b", "1f337"]     # 135-138
SEASONS = ["1f331", "2600", "1f342", "2744"]       # 139-142
NUMERALS = "一二三四五六七八九"
BLUE, GREEN, RED = "#1F4E9C", "#1E7A3C", "#C0282D"

# Pip centres for 1..9 on a 3 x 3 lattice of the face (column, row in 0..2; halves allowed).
PIPS = {
    1: [(1, 1)], 2: [(1, 0), (1, 2)], 3: [(0, 0), (1, 1), (2, 2)], 4: [(0, 0), (2, 0), (0, 2), (2, 2)],
    5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)], 6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)],
    7: [(0, 0), (1, 0.25), (2, 0.5), (0, 1.4), (2, 1.4), (0, 2.2), (2, 2.2)],
    8: [(0, 0), (2, 0), (0, 0.67), (2, 0.67), (0, 1.33), (2, 1.33), (0, 2), (2, 2)],
    9: [(c, r) for r in range(3) for c in range(3)],
}


def tile(body, face="#FBF6EA"):
    # An ivory face on a green body seen from slightly below, so a board of them reads as tiles.
    return artlib.svg_document(DW, DH, f"""
<defs>
  <linearGradient id="face" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="{face}"/>
  </linearGradient>
</defs>
<rect x="4" y="4" width="184" height="248" rx="20" fill="#2E7D5B"/>
<rect x="4" y="4" width="184" height="236" rx="20" fill="#E9DFC8"/>
<rect x="12" y="10" width="168" height="222" rx="15" fill="url(#face)" stroke="#D8CBAE" stroke-width="2"/>
{body}
""")


def at(col, row):
    return 46 + col * 50, 46 + row * 75


def dots(n):
    colours = [BLUE, GREEN, RED]
    parts = []
    radius = 50 if n == 1 else 24
    for k, (c, r) in enumerate(PIPS[n]):
        x, y = at(c, r)
        colour = RED if n == 1 else colours[k % 3] if n in (3, 7, 9) else (GREEN if k % 2 else BLUE)
        parts.append(f'<circle cx="{x}" cy="{y}" r="{radius}" fill="{colour}"/>'
                     f'<circle cx="{x}" cy="{y}" r="{radius * 0.55:.1f}" fill="#FBF6EA"/>'
                     f'<circle cx="{x}" cy="{y}" r="{radius * 0.3:.1f}" fill="{colour}"/>')
    return tile("".join(parts))


def bamboo(n, folder):
    if n == 1:
        return tile(f'<svg x="26" y="50" width="140" height="140" viewBox="0 0 36 36">'
                    f'{artlib.emoji_inner(folder, "1f426", "b1_")}</svg>')
    parts = []
    half = 21 if n == 8 else 28  # eight sticks stand closer, so they are shorter
    for k, (c, r) in enumerate(PIPS[n]):
        x, y = at(c, r)
        colour = RED if (n in (5, 9) and (c, r) == (1, 1)) or (n == 7 and k == 0) else GREEN
        parts.append(f'<rect x="{x - 9}" y="{y - half}" width="18" height="{2 * half}" rx="8" fill="{colour}"/>'
                     f'<rect x="{x - 12}" y="{y - 3}" width="24" height="6" rx="3" fill="{colour}"/>'
                     f'<rect x="{x - 3}" y="{y - half + 6}" width="4" height="{half - 10}" rx="2" fill="#FFFFFF" opacity="0.5"/>')
    return tile("".join(parts))


def text(x, y, size, colour, glyphs, family=CJK, weight="bold"):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'fill="{colour}" text-anchor="middle">{glyphs}</text>')


def characters(n):
    return tile(text(96, 112, 84, BLUE, NUMERALS[n - 1]) + text(96, 212, 92, RED, "万"))


def honour(k):
    if k == 7:  # the white dragon: an empty blue frame
        return tile('<rect x="42" y="50" width="108" height="142" rx="8" fill="none" stroke="#1F4E9C" '
                    'stroke-width="10"/><rect x="56" y="64" width="80" height="114" rx="4" fill="none" '
                    'stroke="#1F4E9C" stroke-width="4"/>')
    glyph, colour = [("东", BLUE), ("南", BLUE), ("西", BLUE), ("北", BLUE), ("中", RED), ("发", GREEN)][k - 1]
    return tile(text(96, 166, 128, colour, glyph))


def emoji_with_number(folder, codepoint, number, colour, prefix):
    return tile(f'<svg x="26" y="44" width="140" height="140" viewBox="0 0 36 36">'
                f'{artlib.emoji_inner(folder, codepoint, prefix)}</svg>'
                + text(152, 222, 40, colour, str(number), "DejaVu Sans"))


def fruit(folder, codepoint, prefix):
    return tile(f'<svg x="20" y="42" width="152" height="152" viewBox="0 0 36 36">'
                f'{artlib.emoji_inner(folder, codepoint, prefix)}</svg>')


def barrier():
    # A grey stone block: plainly not a face, and plainly not going anywhere.
    bricks = []
    for row in range(5):
        y = 14 + row * 46
        offset = 0 if row % 2 == 0 else -38
        for col in range(4):
            x = 14 + offset + col * 76
            bricks.append(f'<rect x="{max(x, 14)}" y="{y}" width="{min(x + 72, 178) - max(x, 14)}" '
                          f'height="42" rx="5" fill="#8A8F98"/>')
    return artlib.svg_document(DW, DH, f"""
<rect x="4" y="4" width="184" height="248" rx="16" fill="#4A4E56"/>
<g>{''.join(bricks)}</g>
<rect x="4" y="4" width="184" height="248" rx="16" fill="none" stroke="#33363C" stroke-width="6"/>
""")


def hole():
    return artlib.svg_document(DW, DH, """
<rect x="8" y="8" width="176" height="240" rx="16" fill="#1B2A24" opacity="0.55"/>
<rect x="8" y="8" width="176" height="240" rx="16" fill="none" stroke="#0E1713" stroke-width="4" opacity="0.6"/>
""")


def card_back():
    diamonds = "".join(
        f'<path d="M{x} {y - 14} L{x + 12} {y} L{x} {y + 14} L{x - 12} {y} Z" fill="#7FC9A4" opacity="0.55"/>'
        for y in range(36, 230, 32) for x in range(40, 160, 28))
    return artlib.svg_document(DW, DH, f"""
<rect x="4" y="4" width="184" height="248" rx="20" fill="#E9DFC8"/>
<rect x="4" y="4" width="184" height="236" rx="20" fill="#2E7D5B"/>
<rect x="16" y="16" width="160" height="212" rx="12" fill="#24694B" stroke="#BFE3CF" stroke-width="3"/>
{diamonds}
""")


def pictures(folder):
    """(file name, svg) of every picture, in id order, then the card back."""
    out = [("1", tile("")), ("2", barrier()), ("3", hole())]
    for n in range(1, 10):
        out.append((str(100 + n), dots(n)))
    for n in range(1, 10):
        out.append((str(109 + n), bamboo(n, folder)))
    for n in range(1, 10):
        out.append((str(118 + n), characters(n)))
    for k in range(1, 8):
        out.append((str(127 + k), honour(k)))
    for k, codepoint in enumerate(FLOWERS):
        out.append((str(135 + k), emoji_with_number(folder, codepoint, k + 1, RED, "f%d_" % k)))
    for k, codepoint in enumerate(SEASONS):
        out.append((str(139 + k), emoji_with_number(folder, codepoint, k + 1, BLUE, "s%d_" % k)))
    for k, (codepoint, _) in enumerate(FRUITS):
        out.append((str(201 + k), fruit(folder, codepoint, "p%d_" % k)))
    out.append(("beimian", card_back()))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="also write a sheet of every picture to this PNG")
    args = parser.parse_args()
    artlib.require_rsvg()
    if len(FRUITS) != 50 or len({c for c, _ in FRUITS}) != 50:
        raise SystemExit("the fruit set needs 50 different pictures")
    folder = artlib.twemoji_folder()
    written = []
    for name, svg in pictures(folder):
        path = os.path.join(OUT, name + ".png")
        artlib.rasterise(svg, path, W, H)
        written.append(path)
    if args.preview:
        columns = 12
        rows = (len(written) + columns - 1) // columns
        body = ['<rect width="%d" height="%d" fill="#35506E"/>' % (columns * (W + 8), rows * (H + 8))]
        for k, path in enumerate(written):
            body.append('<image x="%d" y="%d" width="%d" height="%d" xlink:href="%s"/>'
                        % ((k % columns) * (W + 8) + 4, (k // columns) * (H + 8) + 4, W, H, os.path.basename(path)))
        artlib.rasterise(artlib.svg_document(columns * (W + 8), rows * (H + 8), "".join(body)), args.preview,
                         columns * (W + 8), rows * (H + 8), written)
    print("tile pictures:", len(written), "written under", OUT)


if __name__ == "__main__":
    main()
