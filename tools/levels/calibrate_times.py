#!/usr/bin/env python3
"""Sets the time limits and backgrounds of content/chapter.tsv from the shipped levels.

    python3 tools/levels/calibrate_times.py BUILD_DIR/app/cubepairs

Each level of assets/Config/Shape.json is played by the board bot (--headless --autoplay), which
reports the seconds it took and how often it had to turn the board. The bot taps as fast as the
board's animations allow, so a person's pace is modelled on top of it:

    person = bot seconds + pairs * (1.5 + 0.4 * log2(pictures)) + 3 * turns

1.5 s to spot a pair and tap both blocks, 0.4 s more for every doubling of the pictures to tell
apart, 3 s for every turn of the board. The clock gains 2.5 % of the limit per pair, so at that
pace a win leaves 1 + 0.025 * pairs - person / limit of the limit, and three stars need 0.75:

    limit = max(person / (0.25 + 0.025 * pairs), slack * person / (1 + 0.025 * pairs))

The first term makes the modelled pace exactly a three-star pace; the second lets a player
`slack` times slower still finish (2.5 on level 1 down to 1.5 on the last, since big levels
refill the clock so much that the star bands close up). Limits are rounded up to 5 s and never
fall from one level to the next.
Backgrounds: one picture per group of six levels, Bg = group number.

The treasure-box columns (BoxGrade, RegroupNum, PropNum) are kept as they are in the table.
Standard library only. Rebuild the resource afterwards: cmake --build BUILD_DIR --target chapter_table
"""

import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SHAPES = os.path.join(ROOT, "assets", "Config", "Shape.json")
TABLE = os.path.join(ROOT, "content", "chapter.tsv")
LEVELS_PER_GROUP = 6


def material(code):
    s, n = divmod(code, 100)
    index = n + 30 * s - 1
    return (index - 50 if index >= 91 else index) + 1


def play(game, level, data_dir):
    run = subprocess.run([game, "--headless", "--autoplay", "--level", str(level), "--data-dir", data_dir],
                         capture_output=True, text=True, check=False)
    won = re.search(r"level %d: won in ([0-9.]+) s" % level, run.stdout)
    turns = re.search(r"autoplay: ([0-9]+) turns", run.stderr)
    if not won or not turns:
        sys.exit("level %d: the bot did not win:\n%s%s" % (level, run.stdout, run.stderr))
    return float(won.group(1)), int(turns.group(1))


def limit(level, count, bot_seconds, turns, pairs, pictures):
    person = bot_seconds + pairs * (1.5 + 0.4 * math.log2(pictures)) + 3 * turns
    slack = 2.5 - (level - 1) / max(count - 1, 1)
    seconds = max(person / (0.25 + 0.025 * pairs), slack * person / (1 + 0.025 * pairs))
    return int(math.ceil(seconds / 5) * 5), person


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    game = sys.argv[1]
    with open(SHAPES, encoding="ascii") as f:
        levels = sorted(json.load(f), key=lambda r: r["id"])
    with open(TABLE, encoding="utf-8") as f:
        lines = f.read().splitlines()
    notes = [l for l in lines if l.startswith("#") or not l.strip()]
    body = [l for l in lines if l.strip() and not l.startswith("#")]
    header = body[0].split("\t")
    rows = {int(r.split("\t")[0]): dict(zip(header, r.split("\t"))) for r in body[1:]}

    out = []
    previous = 0
    with tempfile.TemporaryDirectory() as data_dir:
        for record in levels:
            level = record["id"]
            pairs = len(record["shapePos"]) // 2
            pictures = len({material(c) for c in record["shapePosColor"]})
            bot_seconds, turns = play(game, level, data_dir)
            seconds, person = limit(level, len(levels), bot_seconds, turns, pairs, pictures)
            seconds = previous = max(seconds, previous)
            row = rows.get(level, {"BoxGrade": "0", "RegroupNum": "0", "PropNum": "0"})
            row.update({"id": str(level), "Time": str(seconds), "Bg": str((level - 1) // LEVELS_PER_GROUP + 1)})
            out.append("\t".join(row[h] for h in header))
            print("level %d: bot %.1f s, %d turns, person %.0f s -> %d s" % (level, bot_seconds, turns, person, seconds))
    with open(TABLE, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(notes + ["\t".join(header)] + out) + "\n")


if __name__ == "__main__":
    main()
