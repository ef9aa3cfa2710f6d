#!/usr/bin/env python3
"""Writes the built-in level-shape file, assets/Config/Shape.json.

Nine starter levels, each a simple shape with its pictures dealt in pairs:
  1  flat square      4 x 4 blocks on one layer                     16 blocks
  2  pyramid          layers of 4x4, 3x3, 2x2 and 1, each half a block in   30 blocks
  3  ring             the rim of a 6 x 6 square, two layers high     40 blocks
  4  cube             the shell of a 4 x 4 x 4 cube                  56 blocks
  5  tower on a slab  a 2 x 2 x 2 cube standing on a 4 x 4 square    24 blocks
  6  solid block      a full 4 x 3 x 3 block: its core shows only as the outside goes   36 blocks
  7  staircase        two rows of rising columns, every other column half a block back  42 blocks
  8  twin towers      two 2 x 2 x 4 towers side by side with a gap   32 blocks
  9  thick slab       6 x 6 blocks, two layers: the back only shows when turned     72 blocks
Cells are in half-block steps, so blocks that touch are 2 apart. Level 5 pairs pictures of
different sets that share a material (31 with 101, 65 with 205).

The output has the level editor's form: one compact record per line, CR LF line ends.
Regenerate with:  python3 tools/make_level_shapes.py   (standard library only; the dealing is
seeded by the level id, so the file comes out the same every time)
"""

import json
import os
import random
import sys

SET_SIZES = {0: 90, 1: 60, 2: 30}


def material(code):
    s, n = divmod(code, 100)
    return n + 30 * s


def flat_square():
    return [(4 + 2 * i, 4 + 2 * j, 0) for j in range(4) for i in range(4)]


def pyramid():
    cells = []
    for k in range(4):
        side = 4 - k
        cells += [(3 + k + 2 * i, 3 + k + 2 * j, 2 * k) for j in range(side) for i in range(side)]
    return cells


def ring():
    rim = [(i, j) for j in range(6) for i in range(6) if i in (0, 5) or j in (0, 5)]
    return [(2 + 2 * i, 2 + 2 * j, 2 * k) for k in range(2) for (i, j) in rim]


def cube_shell():
    return [(3 + 2 * i, 3 + 2 * j, 2 * k)
            for k in range(4) for j in range(4) for i in range(4)
            if not (1 <= i <= 2 and 1 <= j <= 2 and 1 <= k <= 2)]


def tower_on_slab():
    slab = [(4 + 2 * i, 4 + 2 * j, 0) for j in range(4) for i in range(4)]
    tower = [(6 + 2 * i, 6 + 2 * j, 2 + 2 * k) for k in range(2) for j in range(2) for i in range(2)]
    return slab + tower


def solid_block():
    return [(4 + 2 * i, 5 + 2 * j, 2 * k) for k in range(3) for j in range(3) for i in range(4)]


def staircase():
    return [(2 + 2 * c, 2 + 2 * h, 2 * row + c % 2) for row in range(2) for c in range(6) for h in range(c + 1)]


def twin_towers():
    return [(x0 + 2 * i, 5 + 2 * j, 2 * k)
            for x0 in (2, 9) for k in range(4) for j in range(2) for i in range(2)]


def thick_slab():
    return [(2 + 2 * i, 2 + 2 * j, 2 * k) for k in range(2) for j in range(6) for i in range(6)]


def deal(level_id, blocks, must_have=(), cross_set_pairs=()):
    """Picture codes for `blocks` cells, every material an even number of times."""
    rng = random.Random(level_id)
    pairs = blocks // 2
    others = [n for n in range(1, SET_SIZES[0] + 1) if n not in must_have]
    pictures = list(must_have) + rng.sample(others, min(pairs, 12) - len(must_have))
    codes = []
    for p in range(pairs):
        codes += [pictures[p % len(pictures)]] * 2
    # The second block of such a pair shows the same material from another set.
    for n, other in cross_set_pairs:
        assert material(other) == n
        codes[codes.index(n) + 1] = other
    rng.shuffle(codes)
    return codes


def check(level):
    cells, codes = level["shapePos"], level["shapePosColor"]
    assert len(cells) == len(codes) > 0
    for c in codes:
        s, n = divmod(c, 100)
        assert s in SET_SIZES and 1 <= n <= SET_SIZES[s], c
    for i, a in enumerate(cells):
        assert all(0 <= v <= 99 for v in a), a
        for b in cells[:i]:
            assert any(abs(p - q) >= 2 for p, q in zip(a, b)), (a, b)
    counts = {}
    for c in codes:
        counts[material(c)] = counts.get(material(c), 0) + 1
    assert all(v % 2 == 0 for v in counts.values()), counts


def record(level_id, cells, codes):
    set0_pairs = {}
    for c in codes:
        if c < 100:
            set0_pairs[c] = set0_pairs.get(c, 0) + 1
    return {
        "id": level_id,
        "tipCount": 10,
        "allTime": 200,
        "refreshCount": 10,
        "shapePos": [list(c) for c in cells],
        "shapePosColor": codes,
        "allCard3DNum": [n // 2 for n in set0_pairs.values()],
        "disLevel": 1,
        "allDisLevel": 8,
        "propNum": 10,
    }


def main():
    shapes = [flat_square(), pyramid(), ring(), cube_shell(), tower_on_slab(), solid_block(), staircase(),
              twin_towers(), thick_slab()]
    levels = []
    for level_id, cells in enumerate(shapes, start=1):
        if level_id == 5:
            codes = deal(level_id, len(cells), must_have=(31, 65), cross_set_pairs=((31, 101), (65, 205)))
        else:
            codes = deal(level_id, len(cells))
        level = record(level_id, cells, codes)
        check(level)
        levels.append(level)

    lines = [json.dumps(level, separators=(",", ":")) for level in levels]
    text = "[\r\n" + ",\r\n".join(lines) + "\r\n]"
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "assets", "Config", "Shape.json")
    with open(path, "w", newline="", encoding="ascii") as f:
        f.write(text)
    print(f"wrote {len(levels)} levels to {path}", file=sys.stderr)


if __name__ == "__main__":
    main()
