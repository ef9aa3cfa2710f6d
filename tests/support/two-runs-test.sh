#!/usr/bin/env bash
# Runs a test binary twice at once and, as root, a third time as a second user while the first
# runs' files exist, all in one fresh shared temporary folder (sticky and writable by all, like
# /tmp). Passes when every run passes and the folder is empty at the end: no run meets another's
# files, and none leaves any behind.
#
# Usage: two-runs-test.sh TEST_BINARY [TEST ARGUMENTS...]
set -u
bin=$1
shift

# The second user: nobody, or one made for the purpose where nobody is missing.
other=""
if [ "$(id -u)" -eq 0 ]; then
  if id -u nobody >/dev/null 2>&1; then
    other=nobody
  elif useradd --system --no-create-home --shell /usr/sbin/nologin cubepairs-tests 2>/dev/null ||
       id -u cubepairs-tests >/dev/null 2>&1; then
    other=cubepairs-tests
  fi
fi
as_other() { setpriv --reuid="$(id -u "$other")" --regid="$(id -g "$other")" --clear-groups "$@"; }
if [ -n "$other" ] && ! as_other test -x "$bin"; then
  echo "second user: $other cannot run $bin (a folder on its path is closed to others): that part is left out"
  other=""
fi

# The runs' folder lies where the second user can reach it too: a private $TMPDIR (xvfb-run's or
# CTest's own, say) would shut that user out before any file of ours is met.
parent="${TMPDIR:-/tmp}"
if [ -n "$other" ] && ! as_other test -w "$parent"; then
  parent=/tmp
fi
base=$(mktemp -d "$parent/cubepairs_two_runs_XXXXXX") || exit 1
trap 'rm -rf "$base"' EXIT
chmod 755 "$base"
shared="$base/tmp"
mkdir -m 1777 "$shared"

pids=()
names=()
commands=()
start() {
  local name=$1
  shift
  "$@" >"$base/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
  commands+=("$(printf '%q ' "$@")")
}

# Each run has a runtime folder of its own, as a logged-in user does; without one, system
# libraries (the sound server's client) make theirs in the temporary folder.
runtime() {
  mkdir -m 700 "$base/run-$1"
  echo "$base/run-$1"
}
start first env TMPDIR="$shared" XDG_RUNTIME_DIR="$(runtime first)" "$bin" "$@"
start second env TMPDIR="$shared" XDG_RUNTIME_DIR="$(runtime second)" "$bin" "$@"

if [ -n "$other" ]; then
  home="$base/home"
  mkdir "$home"
  # The virtual display's cookie, readable by the second user too.
  display_env=()
  if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$home/.Xauthority"
    display_env=(XAUTHORITY="$home/.Xauthority")
  fi
  other_runtime=$(runtime "$other")
  chown -R "$(id -u "$other"):$(id -g "$other")" "$home" "$other_runtime"
  # Wait until the first runs' files are in the shared folder (or they are over).
  for _ in $(seq 300); do
    [ -n "$(find "$shared" -mindepth 1 -print -quit)" ] && break
    kill -0 "${pids[0]}" 2>/dev/null || break
    sleep 0.1
  done
  start "$other" as_other env HOME="$home" TMPDIR="$shared" XDG_RUNTIME_DIR="$other_runtime" "${display_env[@]}" "$bin" "$@"
elif [ "$(id -u)" -ne 0 ]; then
  echo "second user: not root, so only the two runs at once"
fi

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "run ${names[$i]}: passed"
  elif windowless=$(grep -c "no GL 3.3 window open" "$base/${names[$i]}.log") && [ "$windowless" -gt 0 ] &&
       [ "$(grep -c ": Failure$" "$base/${names[$i]}.log")" -eq "$windowless" ]; then
    # Three suites opening windows at once on one virtual display now and then get no GL
    # context; that says nothing of their files, so such a run is given the display alone.
    if eval "${commands[$i]}" >"$base/${names[$i]}.again.log" 2>&1; then
      echo "run ${names[$i]}: the display refused it a window; alone it passed"
    else
      echo "run ${names[$i]}: FAILED twice; its output ends with:"
      tail -n 40 "$base/${names[$i]}.again.log"
      failed=1
    fi
  else
    echo "run ${names[$i]}: FAILED; its output ends with:"
    tail -n 40 "$base/${names[$i]}.log"
    failed=1
  fi
done

left=$(find "$shared" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "left in the temporary folder:"
  echo "$left"
  failed=1
fi
exit $failed
