#!/usr/bin/env bash
# Rebuilds every picture the game ships: the block pictures with their materials and the
# editor's atlases, the backgrounds, the interface pictures and the push-tile pictures. Each
# builder writes straight into assets/; a rebuild with the same tools rewrites the same bytes, so `git status` shows
# only what a change of drawing really changed.
#
# Needs: python3, rsvg-convert (Debian package librsvg2-bin), npm (Debian package npm; the
# Twemoji package is fetched once into a cache outside the repository, see fetch_twemoji.sh).
#
# Usage: tools/art/make_art.sh
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in python3 rsvg-convert npm; do
  command -v "$tool" >/dev/null || { echo "make_art: $tool not found" >&2; exit 1; }
done
python3 "$HERE/make_block_pictures.py"
python3 "$HERE/make_backgrounds.py"
python3 "$HERE/make_ui_pictures.py"
python3 "$HERE/make_tile_pictures.py"
