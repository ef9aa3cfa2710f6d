#!/bin/sh
# How long the crash handler takes to write its report (stack symbolised in a child, the last
# log lines), as the report itself states it: the game crashes on purpose 10 times, each in a
# fresh data folder, and the median is printed.
# Usage: bench/run_crash_report_bench.sh [build folder]
set -eu
BUILD=${1:-build}
GAME="$BUILD/app/cubepairs"
times=""
for i in 1 2 3 4 5 6 7 8 9 10; do
  dir=$(mktemp -d)
  "$GAME" --headless --data-dir "$dir" --crash-on-purpose signal >/dev/null 2>&1 || true
  ms=$(sed -n 's/^report written in \([0-9]*\) ms$/\1/p' "$dir"/crashes/crash-*.txt)
  rm -rf "$dir"
  times="$times $ms"
done
echo "report written in (ms):$times"
echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '{a[NR]=$1} END {printf "median %s ms\n", (a[5]+a[6])/2}'
