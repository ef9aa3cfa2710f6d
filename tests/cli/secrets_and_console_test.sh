#!/bin/sh
# Runs the game headless through start-up with deployment settings that hold keys and passwords,
# and checks that none of their values reaches the console or any file the game writes; and that
# the console shows warnings and errors only unless --verbose, while the log file has every line.
#   secrets_and_console_test.sh <cubepairs program>
set -eu
game="$1"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/cubepairs-secrets.XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "secrets test: $*" >&2; exit 1; }

# Values no other text of the game could contain by chance.
SECRETS="sk-4f1d0c9e-skey ssvr-88aa21-key secret-7e3b55-value pub-c0ffee42-key pw-Zq8x!swordfish"

# Each case: a name, then the override settings file. A good file, a file that does not parse
# (the parser's message would quote the text it stopped at), and values of the wrong kind or
# under misspelt keys (each logged by key).
run_case() {
  name="$1"
  settings="$2"
  data="$tmp/$name/data"
  mkdir -p "$data/Config" "$tmp/$name/cache"
  printf '%s\n' "$settings" >"$data/Config/settings.json"
  XDG_CACHE_HOME="$tmp/$name/cache" XDG_DATA_HOME="$tmp/$name/xdg" \
    "$game" --headless --quit-at-hall --verbose --data-dir "$data" >"$tmp/$name/console" 2>&1 ||
    { cat "$tmp/$name/console" >&2; fail "$name: the game did not reach the hall"; }
  [ -s "$data/cubepairs.log" ] || fail "$name: no log file"
  grep -q "settings" "$data/cubepairs.log" || fail "$name: the log says nothing of the settings it read"
  for secret in $SECRETS; do
    if grep -rlF -- "$secret" "$tmp/$name" | grep -vx "$data/Config/settings.json"; then
      fail "$name: \"$secret\" was written to the file(s) above"
    fi
  done
}

run_case good '{"SKey": "sk-4f1d0c9e-skey", "SSvrKey": "ssvr-88aa21-key", "SecretKey": "secret-7e3b55-value",
  "SPublicKey": "pub-c0ffee42-key", "SPassWords": "pw-Zq8x!swordfish", "RegularRealmName1": "a.example"}'
grep -qF '"SPassWords" read from' "$tmp/good/data/cubepairs.log" || fail "good: the password was not read"
run_case broken '{"SKey": "sk-4f1d0c9e-skey", "SPassWords": pw-Zq8x!swordfish, "SecretKey": "secret-7e3b55-value"'
grep -q "is not valid JSON" "$tmp/broken/data/cubepairs.log" || fail "broken: the parse error was not reported"
run_case misspelt '{"SKey": ["sk-4f1d0c9e-skey"], "SPassword": "pw-Zq8x!swordfish", "SSvrKey": 88,
  "secretkey": "secret-7e3b55-value", "SPublicKey": {"v": "pub-c0ffee42-key"}}'
grep -q 'unknown key "SPassword"' "$tmp/misspelt/data/cubepairs.log" || fail "misspelt: the unknown key was not named"

# Without --verbose the console has no information lines; the log file still has all of them.
data="$tmp/quiet/data"
mkdir -p "$data"
XDG_CACHE_HOME="$tmp/quiet/cache" "$game" --headless --quit-at-hall --data-dir "$data" >"$tmp/quiet/stdout" 2>"$tmp/quiet/stderr" ||
  fail "quiet: the game did not reach the hall"
if grep '^\[I\]' "$tmp/quiet/stderr"; then fail "quiet: information lines on the console without --verbose"; fi
grep -q '^\[I\] .*levels loaded' "$data/cubepairs.log" || fail "quiet: the log file lost the information lines"
grep -q '^hall drawn after' "$tmp/quiet/stdout" || fail "quiet: the run's own report is missing"
grep -q '^\[I\] .*levels loaded' "$tmp/good/console" || fail "verbose: --verbose did not show information lines"
echo "no secret written; console quiet without --verbose"
