#!/bin/sh
# The memory of a level played through the game's screens in a window, beside gnome-mahjongg's
# with its board up, both on one virtual display with llvmpipe (software GL) on two pinned cores:
# the resident size of each is sampled twice a second while the level plays; the game's largest,
# gnome-mahjongg's largest, their ratio, and what the game's pages were at its largest (the
# heap, other anonymous memory, libLLVM, the rest of the GL driver, everything else).
#   bench/run_memory_bench.sh [build dir] [level]
# A data folder with the levels before it won is made once (by a headless autoplay) and kept in
# the build folder; each run plays on a copy of it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
level=${2:-60}
game="$build/app/cubepairs"
rival=$(command -v gnome-mahjongg || echo /usr/games/gnome-mahjongg)
if [ ! -x "$rival" ]; then
    echo "gnome-mahjongg is not installed; nothing to compare with" >&2
    exit 1
fi
. "$here/won_data.sh"
won=$(won_data "$game" "$build" $((level - 1)))
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp -r "$won/." "$run/data"
mkdir -p "$run/home"
# gnome-mahjongg keeps its settings and scores under HOME; this run's own, thrown away after.
HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_DATA_HOME="$run/home/.local/share" \
    xvfb-run -a -s "-screen 0 1280x1024x24" env LP_NUM_THREADS=2 \
    sh "$here/memory_side_by_side.sh" "$game" "$rival" "$level" "$run"
