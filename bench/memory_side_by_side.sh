#!/bin/sh
# Inside a virtual display (see run_memory_bench.sh): gnome-mahjongg first, then the game
# playing one level through its screens; samples both every half second until the game ends.
#   memory_side_by_side.sh GAME RIVAL LEVEL WORKDIR
set -eu
game=$1
rival=$2
level=$3
work=$4

rss_kib() { awk '/^Rss:/ { print $2; exit }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
pss_kib() { awk '/^Pss:/ { print $2; exit }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }

taskset -c 0,1 "$rival" >/dev/null 2>&1 &
rival_pid=$!
# Its board drawn and the GL driver loaded before the game starts.
sleep 4
taskset -c 0,1 "$game" --autoplay --levels "$level-$level" --no-vsync --data-dir "$work/data" >"$work/game.out" 2>&1 &
game_pid=$!

game_peak=0
rival_peak=0
while kill -0 "$game_pid" 2>/dev/null; do
    g=$(rss_kib "$game_pid")
    r=$(rss_kib "$rival_pid")
    [ -n "$g" ] || g=0
    [ -n "$r" ] || r=0
    if [ "$g" -gt "$game_peak" ]; then
        game_peak=$g
        game_pss=$(pss_kib "$game_pid")
        cp "/proc/$game_pid/smaps" "$work/game.smaps" 2>/dev/null || true
    fi
    if [ "$r" -gt "$rival_peak" ]; then
        rival_peak=$r
        rival_pss=$(pss_kib "$rival_pid")
        cp "/proc/$rival_pid/smaps" "$work/rival.smaps" 2>/dev/null || true
    fi
    sleep 0.5
done
wait "$game_pid" || true
kill "$rival_pid" 2>/dev/null || true
wait "$rival_pid" 2>/dev/null || true

grep -E "^level|autoplay stopped" "$work/game.out" || true
# Resident pages by what they are, in MiB.
breakdown() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anon]"; next }
        /^Rss:/ {
            kind = "other"
            if (name == "[heap]") kind = "heap"
            else if (name == "[anon]") kind = "anon"
            else if (name ~ /libLLVM/) kind = "libLLVM"
            else if (name ~ /dri|libgallium|libGL|libEGL|libglapi/) kind = "gl-driver"
            else if (name ~ /^\//) kind = "files"
            sum[kind] += $2
        }
        END {
            line = ""
            n = split("heap anon libLLVM gl-driver files other", order, " ")
            for (i = 1; i <= n; ++i) line = line sprintf("%s %.1f  ", order[i], sum[order[i]] / 1024)
            print line
        }' "$1"
}
awk -v g="$game_peak" -v r="$rival_peak" -v gp="${game_pss:-0}" -v rp="${rival_pss:-0}" 'BEGIN {
    printf "game: largest resident %.1f MiB (proportional %.1f MiB)\n", g / 1024, gp / 1024
    printf "gnome-mahjongg: largest resident %.1f MiB (proportional %.1f MiB)\n", r / 1024, rp / 1024
    if (r > 0) printf "ratio game / gnome-mahjongg: %.2f\n", g / r
}'
[ -f "$work/game.smaps" ] && echo "game (MiB): $(breakdown "$work/game.smaps")"
[ -f "$work/rival.smaps" ] && echo "gnome-mahjongg (MiB): $(breakdown "$work/rival.smaps")"
exit 0
