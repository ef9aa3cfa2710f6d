#!/bin/sh
# The content update before the hall, as a player meets it: Debian's nginx on a free loopback
# port serves the game's content plus 100 new bundles of 100 KB, the game starts in a window on
# a fresh data folder with asset_url pointing there, downloads the new bundles under its
# progress bar and stops at the hall.
# Prints the start-up line, the frame statistics of the whole run and those of the progress
# panel's own frames ("frame stats (update panel)": without the start-up frame that builds it
# and the frame that enters the hall).
#   bench/run_update_bench.sh [build folder]
set -eu
build="${1:-build}"
build="$(cd "$build" && pwd)"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/cubepairs-update-bench.XXXXXX")"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
src="$(cd "$(dirname "$0")/.." && pwd)"
cp -R "$src/assets" "$tmp/assets"
i=0
while [ $i -lt 100 ]; do
  mkdir "$tmp/assets/Extra$i"
  head -c 102400 /dev/urandom >"$tmp/assets/Extra$i/blob.bin"
  i=$((i + 1))
done
"$build/app/cubepairs-bundle" "$tmp/www" "$tmp/assets" >/dev/null
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
user=""
[ "$(id -u)" -eq 0 ] && user="user root root;"
cat >"$tmp/nginx.conf" <<CONF
$user
daemon off;
worker_processes 1;
pid $tmp/nginx.pid;
error_log $tmp/error.log warn;
events { worker_connections 256; }
http {
  access_log off;
  client_body_temp_path $tmp/body; proxy_temp_path $tmp/proxy; fastcgi_temp_path $tmp/fcgi;
  uwsgi_temp_path $tmp/uwsgi; scgi_temp_path $tmp/scgi;
  server { listen 127.0.0.1:$port; root $tmp/www; }
}
CONF
nginx -p "$tmp" -c "$tmp/nginx.conf" -e "$tmp/error.log" &
pid=$!
sleep 0.5
mkdir -p "$tmp/data/Config"
printf '{"asset_url": "http://127.0.0.1:%s/"}\n' "$port" >"$tmp/data/Config/settings.json"
run() { if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi; }
run "$build/app/cubepairs" --quit-at-hall --no-vsync --frame-stats --data-dir "$tmp/data"
grep -c "资源下载完成" "$tmp/data/cubepairs.log" | sed "s/$/ files downloaded/"
grep "content update\|资源更新\|服务器列表" "$tmp/data/cubepairs.log" | head -5
