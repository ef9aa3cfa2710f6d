#!/bin/sh
# Time from `cubepairs --login` starting to the first frame that draws the hall, against the
# reference server on loopback, with a stored account that signs in by itself: the median of N
# runs, and for each run when each step's log line came (start-up, the login scene, the
# automatic login's timer, the link, the server's answer, the hall), stamped as it arrives.
#   bench/run_login_bench.sh [build dir] [runs]
# Each run is timed on cores 0 and 1 under /work/wt/bench.lock when that lock file's folder
# exists (the shared machine's benchmark rule); elsewhere it runs as it is.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-"$here/../build"}
runs=${2:-5}
game="$build/app/cubepairs"
. "$here/login_setup.sh"

login_setup "$game" "$here"

timed() {
    if [ -d /work/wt ]; then flock -w 600 /work/wt/bench.lock taskset -c 0,1 "$@"; else "$@"; fi
}

# Runs the game, each stderr line prefixed with the milliseconds since the launch.
stamp=$(cat <<'PY'
import subprocess, sys, time
start = time.monotonic()
p = subprocess.Popen(sys.argv[1:], stderr=subprocess.PIPE, text=True)
for line in p.stderr:
    print("%8.1f %s" % ((time.monotonic() - start) * 1000, line.rstrip()), flush=True)
sys.exit(p.wait())
PY
)

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# at PATTERN FILE: the stamp of the first log line matching PATTERN
at() { grep -m1 -e "$1" "$2" | awk '{ print $1 }'; }

totals=""
paced=""
i=1
while [ "$i" -le "$runs" ]; do
    out="$work/run$i"
    timed /usr/bin/python3 -c "$stamp" "$game" --headless --login --server "127.0.0.1:$port" --quit-at-hall \
        --data-dir "$data" --verbose >"$out" 2>&1
    total=$(sed -n 's/.*hall drawn after \([0-9.]*\) ms.*/\1/p' "$out")
    pacing=$(sed -n 's/.*, \([0-9.]*\) ms of it pacing frames.*/\1/p' "$out")
    [ -n "$total" ] || { cat "$out" >&2; echo "run $i did not reach the hall" >&2; exit 1; }
    printf 'run %s: hall drawn %s ms after start (%s ms of it pacing frames); log lines at (ms after launch): connect asked %s, automatic login %s, link up %s, signed in %s\n' \
        "$i" "$total" "$pacing" "$(at ' - > IP :' "$out")" "$(at 'LoginRequests: ' "$out")" "$(at '连接服务器成功' "$out")" \
        "$(at 'LoginNetProxy: signed in' "$out")"
    totals="$totals $total"
    paced="$paced $(echo "$total $pacing" | awk '{ print $1 - $2 }')"
    i=$((i + 1))
done
printf 'login to hall: median %s ms of %s runs; without the frame pacing %s ms\n' \
    "$(echo "$totals" | median)" "$runs" "$(echo "$paced" | median)"
