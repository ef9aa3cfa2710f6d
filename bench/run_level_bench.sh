#!/bin/sh
# Frame times of the last levels as a player meets them: the game's own autoplay through the
# screens of levels 55-60 in a window, llvmpipe (software GL) on two pinned cores with two
# rasteriser threads, vsync off; prints the autoplay's lines and "frame stats: ..." at the end.
#   bench/run_level_bench.sh [build dir] [first-last]
# BENCH_VERBOSE=1 BENCH_LOG=FILE keeps the game's log in FILE, with the slowest frames and
# where their time went (updates, drawing calls, the driver finishing them, the end of frame).
# A data folder with levels 1-54 won is made once (by a headless autoplay) and kept in the
# build folder; each run plays on a copy of it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
levels=${2:-55-60}
first=${levels%-*}
game="$build/app/cubepairs"
. "$here/won_data.sh"
won=$(won_data "$game" "$build" $((first - 1)))
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cp -r "$won/." "$run/"
xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 0,1 env LP_NUM_THREADS=2 \
    "$game" --autoplay --levels "$levels" --frame-stats --no-vsync --data-dir "$run" ${BENCH_VERBOSE:+--verbose} 2>"${BENCH_LOG:-/dev/null}"
