#!/bin/sh
# Runs a command from a folder of its own under $TMPDIR (else /tmp), removed afterwards however
# the command ended, and passes its exit status on (77 included, CTest's skip). The command
# names its files relative to the folder, so two runs at once, or another user's run, never
# share a file.
dir=$(mktemp -d "${TMPDIR:-/tmp}/cubepairs_cli_XXXXXX") || exit 1
trap 'cd / && rm -rf "$dir"' EXIT
trap 'exit 143' HUP INT TERM
cd "$dir" || exit 1
"$@"
