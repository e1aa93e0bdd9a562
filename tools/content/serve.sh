#!/bin/sh
# Serves the built content packs from the local content server, on loopback over HTTPS, where
# the application's content-server settings look for them (the build's ROADCODE_CONTENT_HOST and
# ROADCODE_CONTENT_FALLBACK_HOST, 127.0.0.1:8443 by default, and the packs' file stems).
#
#   tools/content/serve.sh [BUILD_DIR]                   serves until interrupted
#   tools/content/serve.sh --background PID [BUILD_DIR]  starts the server, returns once it
#                                                        listens, and stops it when PID ends
#
# BUILD_DIR defaults to build/. The packs must be built (cmake --build BUILD_DIR --target
# content). The certificate is made once in CONTENT_DIR/certs (made again when it is about to
# expire); clients trust CONTENT_DIR/certs/ca.pem.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
watch=""
if [ "${1:-}" = "--background" ]; then
  watch=${2:?usage: serve.sh --background PID [BUILD_DIR]}
  shift 2
fi
build=${1:-$root/build}

# The content folder of that build: ROADCODE_CONTENT_DIR from its cache, else BUILD_DIR/content.
content=$(sed -n 's/^ROADCODE_CONTENT_DIR:PATH=//p' "$build/CMakeCache.txt" 2>/dev/null | head -n 1)
content=${content:-$build/content}
server=$content/server
if [ ! -f "$server/server.env" ] || [ ! -d "$server/www" ]; then
  echo "serve: no packs in $content; build them first: cmake --build $build --target content" >&2
  exit 1
fi
. "$server/server.env"

certs=$content/certs
if [ ! -f "$certs/server.pem" ] || ! openssl x509 -checkend 86400 -noout -in "$certs/server.pem" >/dev/null 2>&1; then
  "$root/tools/contentserver/make-cert.sh" "$certs"
fi

# One server per port the two hosts name; each serves every path.
ports=$(printf '%s\n%s\n' "${CONTENT_HOST##*:}" "${CONTENT_FALLBACK_HOST##*:}" | sort -u)
python=/usr/bin/python3
[ -x "$python" ] || python=python3

if [ -z "$watch" ]; then
  set --
  for port in $ports; do
    "$python" "$root/tools/contentserver/contentserver.py" --root "$server/www" --cert "$certs/server.pem" \
      --key "$certs/server.key" --port "$port" &
    set -- "$@" $!
  done
  trap 'kill "$@" 2>/dev/null' INT TERM EXIT
  echo "serve: packs of $content on https://127.0.0.1 port(s) $(echo $ports); CA file $certs/ca.pem"
  wait
  exit 0
fi

# In the background: an earlier server of this content folder is stopped first, each new one
# is waited for until it listens, and a watcher stops them when PID is gone.
pids=$server/server.pids
if [ -f "$pids" ]; then
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$pids"
  rm -f "$pids"
fi
for port in $ports; do
  log=$server/server-$port.log
  "$python" "$root/tools/contentserver/contentserver.py" --root "$server/www" --cert "$certs/server.pem" \
    --key "$certs/server.key" --port "$port" >"$log" 2>&1 &
  pid=$!
  echo "$pid" >>"$pids"
  tries=0
  until grep -q '^PORT ' "$log" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null || [ $tries -ge 100 ]; then
      echo "serve: the content server did not start on port $port:" >&2
      cat "$log" >&2
      exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
done
(
  while kill -0 "$watch" 2>/dev/null; do sleep 1; done
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$pids"
  rm -f "$pids"
) >/dev/null 2>&1 &
echo "serve: packs of $content on https://127.0.0.1 port(s) $(echo $ports) while process $watch runs; CA file $certs/ca.pem"
