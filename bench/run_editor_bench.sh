#!/bin/sh
# Runs the editor's benchmark the way its figures are quoted: a virtual X display, llvmpipe
# (software GL) on two pinned cores with two rasteriser threads, vsync off.
#   bench/run_editor_bench.sh [build dir] [editor_bench options...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
[ $# -gt 0 ] && shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 0,1 env LP_NUM_THREADS=2 \
    "$build/bench/editor_bench" "$@"
