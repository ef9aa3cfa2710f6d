#!/bin/sh
# Runs the 3D renderer benchmark the way its figures are quoted: a virtual X display, llvmpipe
# (software GL) on two pinned cores with two rasteriser threads, vsync off.
#   bench/run_render_bench.sh [build dir] [render_bench options...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
[ $# -gt 0 ] && shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 0,1 env LP_NUM_THREADS=2 \
    "$build/bench/render_bench" "$@"
