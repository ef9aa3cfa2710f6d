#!/bin/sh
# Frame times of `cubepairs --login` in a window, as a player with a stored account meets it: the
# login screens, the automatic login against the reference server on loopback, then the hall,
# for a few seconds (Ctrl-C's signal ends the run at the end of a frame, so the figures print).
# llvmpipe on two pinned cores with two rasteriser threads, vsync off; prints "frame stats: ...".
#   bench/run_login_frames.sh [build dir] [seconds]
# BENCH_LOG=FILE keeps the game's log (with --verbose) in FILE: the slowest frames and where their
# time went. Timed on cores 0 and 1 under /work/wt/bench.lock when that folder exists.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
seconds=${2:-6}
game="$build/app/cubepairs"
. "$here/login_setup.sh"

login_setup "$game" "$here"

timed() {
    if [ -d /work/wt ]; then flock -w 600 /work/wt/bench.lock taskset -c 0,1 "$@"; else taskset -c 0,1 "$@"; fi
}
timed xvfb-run -a -s "-screen 0 1280x1024x24" env LP_NUM_THREADS=2 \
    timeout -s INT "$seconds" "$game" --login --server "127.0.0.1:$port" --frame-stats --no-vsync --verbose \
    --data-dir "$data" 2>"$work/game.log" || true
grep -q 'LoginNetProxy: signed in' "$work/game.log" || { tail -20 "$work/game.log" >&2; echo "the run did not sign in" >&2; exit 1; }
if [ -n "${BENCH_LOG:-}" ]; then cp "$work/game.log" "$BENCH_LOG"; fi
