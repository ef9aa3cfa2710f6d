#!/usr/bin/env bash
# Fetches the Twemoji SVG package (npm @twemoji/svg, graphics CC-BY 4.0) once into a cache folder
# outside the repository and prints the folder that holds the SVG files, one per emoji, named by
# codepoint ("1f34e.svg"). The package is never committed: only the pictures made from it are.
#
# The version is pinned and the tarball's digest checked, so every rebuild starts from the same
# drawings. Needs npm (Debian package `npm`).
#
# Usage: tools/art/fetch_twemoji.sh        (cache: $TWEMOJI_CACHE, default ~/.cache/cubepairs-twemoji,
# the user's own: a fixed name in the shared /tmp would be another user's to keep or swap)
set -euo pipefail

VERSION=15.0.0
SHA256=1d2907557a422c7c4e3feca50ef915c39da1db3d76b4a4d7e73fb59bce4403c3
CACHE=${TWEMOJI_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/cubepairs-twemoji}
DEST="$CACHE/$VERSION"

if [ -f "$DEST/package/1f34e.svg" ]; then
  echo "$DEST/package"
  exit 0
fi

command -v npm >/dev/null || { echo "fetch_twemoji: npm not found (apt-get install npm)" >&2; exit 1; }
rm -rf "$DEST"
mkdir -p "$DEST"
tarball=$(cd "$DEST" && npm pack --silent "@twemoji/svg@$VERSION" | tail -n 1)
echo "$SHA256  $DEST/$tarball" | sha256sum --check --status \
  || { echo "fetch_twemoji: $tarball does not match the pinned digest" >&2; rm -rf "$DEST"; exit 1; }
tar -xzf "$DEST/$tarball" -C "$DEST"
echo "$DEST/package"
