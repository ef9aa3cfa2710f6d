# Sourced by the login benchmarks (sh): the reference server on loopback and a data folder whose
# stored login signs in by itself.
#   login_setup GAME HERE: makes a folder of the run's own ($work, removed at exit with the server
#   stopped), starts the server (pid in $server_pid, port in $port) and makes $work/data ($data).
# The stopped server's exit status must not end the clean-up under `set -e` before the folder goes.
login_cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
login_setup() {
    _game=$1
    _here=$2
    work=$(mktemp -d)
    _work=$work
    server_pid=""
    trap login_cleanup EXIT INT TERM
    _key='t3stK3y!'
    _salt=qwertyu1234
    _account=100777
    _password=pw-0123456789ab
    mkfifo "$_work/server.out"
    /usr/bin/python3 "$_here/../tools/linkserver/linkserver.py" --key "$_key" --salt "$_salt" \
        --account "$_account:$_password" >"$_work/server.out" &
    server_pid=$!
    exec 3<"$_work/server.out"
    read -r _first <&3
    port=${_first#PORT }
    # The server's later lines go nowhere; it must not block writing them.
    cat <&3 >/dev/null &

    data="$_work/data"
    mkdir -p "$data/Config"
    printf '{"SSvrKey": "%s", "SLoginSalt": "%s", "LoginIp": "127.0.0.1"}\n' "$_key" "$_salt" >"$data/Config/settings.json"
    # The player's login as an older build left it, in the clear: the first run seals it under the
    # install's key, as a player's first start of this build would, and the timed runs read it sealed.
    "$_game" --headless --quit-at-hall --data-dir "$data" --frames 1 >/dev/null 2>&1 || true
    sqlite3 "$data/prefs.sqlite" \
        "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('LoginData', 2, '${_account}_${_password}')"
    "$_game" --headless --login --server "127.0.0.1:$port" --quit-at-hall --data-dir "$data" >"$_work/warm.out" 2>&1 ||
        { cat "$_work/warm.out" >&2; echo "the first login did not reach the hall" >&2; exit 1; }
}
