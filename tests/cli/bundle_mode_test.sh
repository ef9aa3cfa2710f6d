#!/bin/sh
# The game played from its asset bundles alone: the program and a copy of the built bundles laid
# out as an install whose resource folder holds nothing else, so no loose asset is reachable.
# Run by in-temp-dir.sh, from a folder of its own.
#   bundle_mode_test.sh <cubepairs> <bundle folder of the build>
set -u
game="$1"
bundles="$2"
fail() { echo "bundle mode: $*" >&2; exit 1; }

mkdir -p prefix/bin prefix/share/cubepairs/bundles || exit 1
ln "$game" prefix/bin/cubepairs 2>/dev/null || cp "$game" prefix/bin/cubepairs || exit 1
cp -R "$bundles/Android" prefix/share/cubepairs/bundles/ || exit 1

# The same layout without the bundles cannot start: the loose files really are out of reach.
prefix/bin/cubepairs --headless --quit-at-hall --res-mode resources --data-dir loose >loose.out 2>&1 &&
  fail "the game reached the hall with no resources at all"

prefix/bin/cubepairs --headless --autoplay --levels 1-3 --res-mode bundles --data-dir data >play.out 2>play.err
status=$?
cat play.out
[ "$status" -eq 0 ] || { cat play.err >&2; fail "the autoplay from the bundles ended with $status"; }
[ "$(wc -l <play.out)" -eq 4 ] || fail "expected the tutorial and three levels"
sed -n 1p play.out | grep -qx "tutorial: done" || fail "the tutorial did not come first"
for n in 1 2 3; do
  sed -n "$((n + 1))p" play.out | grep -qx "level $n: won, [0-3] stars\{0,1\}, [0-9][0-9]* s left" ||
    fail "level $n was not won"
done
grep -q "resources from the bundles in .*/prefix/share/cubepairs/bundles/Android" data/cubepairs.log ||
  fail "the run did not read the copied bundles"
if grep -q "Resources: no " data/cubepairs.log; then
  grep "Resources: no " data/cubepairs.log >&2
  fail "resources were missing from the bundles"
fi
