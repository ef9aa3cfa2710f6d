#!/usr/bin/env python3
"""Writes the block pictures, their materials and the editor's picture atlases.

  assets/Pictures/Blocks/picture_NN.png  90 tile faces, 128 x 128, opaque: a Twemoji picture
                                         (block_pictures.tsv) on an ivory face with a soft edge
  assets/Material/imageMat N.mat         90 materials of the "Block" shader showing picture N
  assets/Atlas/props.png                 the 90 faces at half size, 10 to a row (prop_1 top left)
  assets/Atlas/prop_Editor.atlas         sprites prop_1..prop_90   = pictures 1..90  (set 0)
  assets/Atlas/prop_Editor1.atlas        sprites prop_1..prop_60   = pictures 31..90 (set 1)
  assets/Atlas/prop_Editor2.atlas        sprites prop_1..prop_30   = pictures 61..90 (set 2)

The face's outer band is the colour the renderer gives the block's bevelled edges, so the
picture runs into the edge without a seam; the picture is drawn opaque, so the shader's body
colour only shows on the bevels. All three atlases cut the one sheet, so an editor sprite shows
exactly the pixels of the material it stands for (at half size).

Needs rsvg-convert (librsvg2-bin) and npm (for fetch_twemoji.sh, run once).
Usage: tools/art/make_block_pictures.py [--preview FILE]   (a labelled sheet of all 90 to look at)
"""

import argparse
import os
import sys

import artlib

# Faces are drawn on a 256-unit canvas and written at SIZE pixels. 128 is plenty for a block
# on a phone-sized board (mipmapped), and a full set of 90 costs a quarter of what 256 would in
# main memory and again on the GPU, which a software rasteriser also keeps in main memory.
DRAWN = 256
SIZE = 128
ATLAS_CELL = SIZE // 2
ATLAS_COLUMNS = 10
# The renderer's tile body colour (the bevels); the face's rim matches it.
BODY = "#F0E8D4"
# The three picture sets: atlas name, first material, count.
SETS = [("prop_Editor", 1, 90), ("prop_Editor1", 31, 60), ("prop_Editor2", 61, 30)]

MATERIAL = ('{{"shader": "Block", "color": "#FFFFFFFF", "texture": "Pictures/Blocks/picture_{n:02d}",\n'
            ' "colors": {{"_FresenlColor": "#FFFFFFFF"}},\n'
            ' "floats": {{"_RimIntensity": 0, "_RimPower": 1, "_RimScale": 0.6, "_SpeuclarPower": 1, '
            '"_SpecularScale": 0.6}}}}\n')


def read_list(path):
    pictures = []
    with open(path) as handle:
        for line in handle:
            if not line.strip() or line.startswith("#"):
                continue
            number, codepoint, name = line.rstrip("\n").split("\t")
            pictures.append((int(number), codepoint, name))
    numbers = [p[0] for p in pictures]
    if numbers != list(range(1, 91)):
        raise SystemExit(path + ": needs the numbers 1..90 in order")
    if len({p[1] for p in pictures}) != 90:
        raise SystemExit(path + ": a codepoint is listed twice")
    return pictures


def face_svg(emoji_body):
    # A raised ivory panel inside the rim: lighter in the middle, a faint groove where it meets
    # the rim, and the picture lifted off it by a soft shadow so it reads at a glance.
    return artlib.svg_document(DRAWN, DRAWN, f"""
<defs>
  <radialGradient id="panel" cx="50%" cy="42%" r="68%">
    <stop offset="0" stop-color="#FFFCF4"/><stop offset="0.75" stop-color="#F8F1E2"/>
    <stop offset="1" stop-color="#F1E8D5"/>
  </radialGradient>
  <filter id="lift" x="-15%" y="-15%" width="130%" height="135%">
    <feGaussianBlur in="SourceAlpha" stdDeviation="3.2"/>
    <feOffset dy="4" result="blur"/>
    <feFlood flood-color="#5A4020" flood-opacity="0.28"/>
    <feComposite in2="blur" operator="in" result="shadow"/>
    <feMerge><feMergeNode in="shadow"/><feMergeNode in="SourceGraphic"/></feMerge>
  </filter>
</defs>
<rect width="{DRAWN}" height="{DRAWN}" fill="{BODY}"/>
<rect x="9" y="9" width="238" height="238" rx="30" fill="none" stroke="#DCCDAE" stroke-width="3" opacity="0.8"/>
<rect x="11" y="11" width="234" height="234" rx="28" fill="url(#panel)"/>
<g filter="url(#lift)">
  <svg x="20" y="17" width="216" height="216" viewBox="0 0 36 36">{emoji_body}</svg>
</g>
""")


def write_materials(root):
    for n in range(1, 91):
        path = os.path.join(root, "Material", "imageMat %d.mat" % n)
        with open(path, "w") as out:
            out.write(MATERIAL.format(n=n))


def write_atlases(root, faces):
    rows = (90 + ATLAS_COLUMNS - 1) // ATLAS_COLUMNS
    width, height = ATLAS_COLUMNS * ATLAS_CELL, rows * ATLAS_CELL
    sheet = bytearray(width * height * 4)
    rects = {}
    for index, (w, h, rgba) in enumerate(faces):
        hw, hh, half = artlib.halve(w, h, rgba)
        cx, cy = (index % ATLAS_COLUMNS) * ATLAS_CELL, (index // ATLAS_COLUMNS) * ATLAS_CELL
        for y in range(hh):
            start = ((cy + y) * width + cx) * 4
            sheet[start:start + hw * 4] = half[y * hw * 4:(y + 1) * hw * 4]
        rects[index + 1] = [cx, cy, ATLAS_CELL, ATLAS_CELL]
    artlib.write_png(os.path.join(root, "Atlas", "props.png"), width, height, sheet)
    for name, first, count in SETS:
        sprites = [{"name": "prop_%d" % (k + 1), "rect": rects[first + k]} for k in range(count)]
        path = os.path.join(root, "Atlas", name + ".atlas")
        with open(path, "w") as out:
            out.write('{"texture": "Atlas/props",\n "sprites": [\n')
            out.write(",\n".join('  {"name": "%s", "rect": [%d, %d, %d, %d]}' % ((s["name"],) + tuple(s["rect"]))
                                 for s in sprites))
            out.write("\n ]}\n")


def write_preview(path, pictures):
    columns, cell = 10, 150
    rows = (len(pictures) + columns - 1) // columns
    body = [f'<rect width="{columns * cell}" height="{rows * cell}" fill="#35506E"/>']
    files = [os.path.join(artlib.ASSETS, "Pictures", "Blocks", "picture_%02d.png" % p[0]) for p in pictures]
    for index, (number, codepoint, name) in enumerate(pictures):
        x, y = (index % columns) * cell, (index // columns) * cell
        body.append(f'<image x="{x + 15}" y="{y + 4}" width="120" height="120" '
                    f'xlink:href="picture_{number:02d}.png"/>')
        body.append(f'<text x="{x + 75}" y="{y + 142}" font-family="DejaVu Sans" font-size="13" fill="#FFFFFF" '
                    f'text-anchor="middle">{number} {name}</text>')
    artlib.rasterise(artlib.svg_document(columns * cell, rows * cell, "".join(body)), path, columns * cell, rows * cell,
                      files)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="also write a labelled sheet of the pictures to this PNG")
    args = parser.parse_args()
    artlib.require_rsvg()
    pictures = read_list(os.path.join(artlib.HERE, "block_pictures.tsv"))
    folder = artlib.twemoji_folder()
    root = artlib.ASSETS
    faces = []
    for number, codepoint, name in pictures:
        out = os.path.join(root, "Pictures", "Blocks", "picture_%02d.png" % number)
        artlib.rasterise(face_svg(artlib.emoji_inner(folder, codepoint, "e%d_" % number)), out, SIZE, SIZE)
        faces.append(artlib.read_png(out))
    write_materials(root)
    write_atlases(root, faces)
    if args.preview:
        write_preview(args.preview, pictures)
    print("block pictures: 90 faces, materials and 3 atlases written under", root)


if __name__ == "__main__":
    sys.exit(main())
