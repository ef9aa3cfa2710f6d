#!/usr/bin/env python3
"""Lays pictures out on one labelled sheet, to look at a set of them at once.

Each picture is fitted into a square cell (keeping its proportions) over a checked ground, so
transparent parts show. Needs rsvg-convert (librsvg2-bin).
Usage: tools/art/preview_sheet.py OUT.png PICTURE.png... [--cell 160] [--columns 8] [--ground "#35506E"]
"""

import argparse
import os
import shutil
import tempfile

import artlib


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("pictures", nargs="+")
    parser.add_argument("--cell", type=int, default=160)
    parser.add_argument("--columns", type=int, default=8)
    parser.add_argument("--ground", default="#35506E")
    args = parser.parse_args()
    artlib.require_rsvg()
    cell, columns = args.cell, args.columns
    rows = (len(args.pictures) + columns - 1) // columns
    width, height = columns * cell, rows * (cell + 20)
    body = [f'<defs><pattern id="check" width="16" height="16" patternUnits="userSpaceOnUse">'
            f'<rect width="16" height="16" fill="{args.ground}"/><rect width="8" height="8" fill="#FFFFFF" opacity="0.08"/>'
            f'<rect x="8" y="8" width="8" height="8" fill="#FFFFFF" opacity="0.08"/></pattern></defs>'
            f'<rect width="{width}" height="{height}" fill="url(#check)"/>']
    copies = []
    for index, path in enumerate(args.pictures):
        w, h, _ = artlib.read_png(path)
        scale = (cell - 12) / max(w, h)
        x = (index % columns) * cell + (cell - w * scale) / 2
        y = (index // columns) * (cell + 20) + (cell - h * scale) / 2
        # Copies get numbered names: pictures from different folders may share a base name.
        copy = "p%03d.png" % index
        copies.append((path, copy))
        body.append(f'<image x="{x:.1f}" y="{y:.1f}" width="{w * scale:.1f}" height="{h * scale:.1f}" xlink:href="{copy}"/>')
        label = os.path.splitext(os.path.basename(path))[0]
        body.append(f'<text x="{(index % columns) * cell + cell / 2}" y="{(index // columns) * (cell + 20) + cell + 12}" '
                    f'font-family="DejaVu Sans" font-size="12" fill="#FFFFFF" text-anchor="middle">{label}</text>')
    with tempfile.TemporaryDirectory() as work:
        for path, copy in copies:
            shutil.copy(path, os.path.join(work, copy))
        artlib.rasterise(artlib.svg_document(width, height, "".join(body)), args.out, width, height,
                         [os.path.join(work, copy) for _, copy in copies])


if __name__ == "__main__":
    main()
