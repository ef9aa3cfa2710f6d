#!/bin/sh
# Time from process start to the first frame that draws the hall, median of N runs, headless and
# in a window (on a virtual X display when there is none). Two figures: from the launch (the
# shell's clock just before exec, so loading the program and its libraries counts) to that frame,
# and the wall time of the whole process, exec to exit.
#   bench/run_startup_bench.sh [build dir] [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-10}
game="$build/app/cubepairs"

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure LABEL [extra options]
measure() {
    label=$1
    shift
    data=$(mktemp -d)
    # A first run makes the data folder, as a player's second start finds it.
    "$game" --quit-at-hall --data-dir "$data" "$@" >/dev/null 2>&1
    inside=""
    wall=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s%N)
        line=$(CUBEPAIRS_LAUNCH_NS=$start "$game" --quit-at-hall --data-dir "$data" "$@" 2>/dev/null)
        end=$(date +%s%N)
        inside="$inside $(echo "$line" | sed -n 's/.*, \([0-9.]*\) ms after launch$/\1/p')"
        wall="$wall $(( (end - start) / 1000 ))"
        i=$((i + 1))
    done
    rm -rf "$data"
    printf '%-9s first hall frame %s ms after launch, whole process %s ms (medians of %s runs)\n' "$label:" \
        "$(echo "$inside" | median)" "$(echo "$wall" | median | awk '{ printf "%.1f", $1 / 1000 }')" "$runs"
}

if [ "${CUBEPAIRS_BENCH_WINDOWED:-}" = 1 ]; then
    measure windowed
    exit 0
fi
measure headless --headless
if [ -n "${DISPLAY:-}" ]; then
    measure windowed
else
    CUBEPAIRS_BENCH_WINDOWED=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi
