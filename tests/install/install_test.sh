#!/bin/sh
# Installs the built game as a packager would (DESTDIR, prefix /usr) into a folder of this run's
# own, then runs the installed game from an unrelated folder and checks what a desktop reads.
#   install_test.sh <build folder> <application id>
set -eu
build="$1"
id="$2"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/cubepairs-install.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.out" 2>&1 ||
  { cat "$tmp/install.out" >&2; fail "cmake --install failed"; }
usr="$tmp/root/usr"

for file in bin/cubepairs bin/cubepairs-levelcheck bin/cubepairs-editor share/cubepairs/Config/Shape.json \
            share/cubepairs/locale/zh_CN/LC_MESSAGES/cubepairs.mo \
            share/cubepairs/Scenes/Loading.scene share/cubepairs/bundles/Android/Config.txt \
            share/cubepairs/bundles/Android/common/scenes.u3d share/applications/$id.desktop \
            share/metainfo/$id.metainfo.xml share/man/man6/cubepairs.6; do
  [ -f "$usr/$file" ] || fail "$file was not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$usr/share/icons/hicolor/${size}x${size}/apps/cubepairs.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # The PNG header's width field: the icon is the size its folder says.
  width="$(od -An -tu1 -j16 -N4 "$icon" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')"
  [ "$width" = "$size" ] || fail "the ${size}x${size} icon is $width pixels wide"
done

# From a folder with nothing of the game in it, the installed game finds its own resources
# (not the build tree's) and reaches the hall.
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
"$usr/bin/cubepairs" --headless --quit-at-hall --verbose --data-dir "$tmp/data" >"$tmp/run.out" 2>&1 ||
  { cat "$tmp/run.out" >&2; fail "the installed game did not reach the hall"; }
grep -q "^hall drawn after" "$tmp/run.out" || { cat "$tmp/run.out" >&2; fail "no hall"; }
grep -qF "resources in $usr/share/cubepairs" "$tmp/data/cubepairs.log" ||
  { cat "$tmp/data/cubepairs.log" >&2; fail "the installed game did not use the installed resources"; }
grep -q "levels loaded" "$tmp/data/cubepairs.log" || fail "the installed game loaded no levels"
# The installed game runs from its installed bundles, the loose resources out of its reach.
mv "$usr/share/cubepairs/bundles" "$tmp/bundles"
mv "$usr/share/cubepairs" "$tmp/loose"
mkdir "$usr/share/cubepairs"
mv "$tmp/bundles" "$usr/share/cubepairs/bundles"
"$usr/bin/cubepairs" --headless --quit-at-hall --res-mode bundles --verbose --data-dir "$tmp/data-ab" >"$tmp/run-ab.out" 2>&1 ||
  { cat "$tmp/run-ab.out" >&2; fail "the installed game did not reach the hall from its bundles"; }
grep -q "^hall drawn after" "$tmp/run-ab.out" || { cat "$tmp/run-ab.out" >&2; fail "no hall from the bundles"; }
grep -qF "resources from the bundles in $usr/share/cubepairs/bundles/Android" "$tmp/data-ab/cubepairs.log" ||
  { cat "$tmp/data-ab/cubepairs.log" >&2; fail "the installed game did not read the installed bundles"; }
grep -q "levels loaded" "$tmp/data-ab/cubepairs.log" || fail "the installed game loaded no levels from its bundles"
mv "$usr/share/cubepairs/bundles" "$tmp/loose/bundles"
rmdir "$usr/share/cubepairs"
mv "$tmp/loose" "$usr/share/cubepairs"
# The installed game speaks Chinese from its installed catalogue.
"$usr/bin/cubepairs" --headless --frames 3 --lang zh_CN --verbose --data-dir "$tmp/data-zh" >"$tmp/run-zh.out" 2>&1 ||
  { cat "$tmp/run-zh.out" >&2; fail "the installed game did not start in Chinese"; }
grep -q "texts in zh_CN (" "$tmp/data-zh/cubepairs.log" ||
  { cat "$tmp/data-zh/cubepairs.log" >&2; fail "the installed game found no Chinese catalogue"; }
# The installed editor opens on the installed resources too.
"$usr/bin/cubepairs-editor" --headless --frames 3 --data-dir "$tmp/data-editor" >"$tmp/editor.out" 2>&1 ||
  { cat "$tmp/editor.out" >&2; fail "the installed editor did not start"; }
grep -q "first frame after" "$tmp/editor.out" || { cat "$tmp/editor.out" >&2; fail "the installed editor drew no frame"; }
"$usr/bin/cubepairs-levelcheck" "$usr/share/cubepairs/Config/Shape.json" >"$tmp/check.out" ||
  { cat "$tmp/check.out" >&2; fail "the installed level checker refused the installed levels"; }

# What software centres and menus read must pass their own validators, warnings included.
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >"$tmp/as.out" 2>&1 ||
  { cat "$tmp/as.out" >&2; fail "appstreamcli rejects the metainfo"; }
out="$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -q "^Exec=cubepairs$" "$usr/share/applications/$id.desktop" || fail "the menu entry does not start cubepairs"
out="$(groff -man -ww -z "$usr/share/man/man6/cubepairs.6" 2>&1)"
[ -z "$out" ] || fail "the man page has roff warnings: $out"
echo "installed and ran from $usr"
