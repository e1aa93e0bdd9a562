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
# expire); clients trust CONTENT_DIR/certs/ca.pem. When another program holds a port the build
# names, the server takes a free port instead and says so; the hosts and the CA file to hand the
# application at run time are written to CONTENT_DIR/server/runtime.env (CONTENT_HOST,
# CONTENT_FALLBACK_HOST, CA_FILE).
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
pids=$server/server.pids
runtime=$server/runtime.env

# An earlier server of this content folder is stopped first.
if [ -f "$pids" ]; then
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$pids"
  rm -f "$pids"
fi

# Starts one server on a port (0: any free one), waits until it listens and prints the port it
# got. Returns 3, saying nothing, when another program holds the port; 1 on any other failure.
start_server() {
  log=$server/server-$1.log
  "$python" "$root/tools/contentserver/contentserver.py" --root "$server/www" --cert "$certs/server.pem" \
    --key "$certs/server.key" --port "$1" >"$log" 2>&1 &
  pid=$!
  tries=0
  until grep -q '^PORT ' "$log" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then
      code=0
      wait "$pid" 2>/dev/null || code=$?
      [ "$code" = 3 ] && return 3
      echo "serve: the content server did not start on port $1:" >&2
      cat "$log" >&2
      return 1
    fi
    if [ $tries -ge 100 ]; then
      kill "$pid" 2>/dev/null || true
      echo "serve: the content server did not start on port $1 within 10 s" >&2
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  echo "$pid" >>"$pids"
  sed -n 's/^PORT //p' "$log" | head -n 1
}

primary=${CONTENT_HOST##*:}
fallback=${CONTENT_FALLBACK_HOST##*:}
served=""
for port in $ports; do
  code=0
  got=$(start_server "$port") || code=$?
  if [ "$code" = 3 ]; then
    got=$(start_server 0) || exit 1
    echo "serve: port $port is taken by another program; the packs are served on port $got instead"
  elif [ "$code" != 0 ]; then
    exit 1
  fi
  [ "$port" = "${CONTENT_HOST##*:}" ] && primary=$got
  [ "$port" = "${CONTENT_FALLBACK_HOST##*:}" ] && fallback=$got
  served="$served $got"
done
{
  echo "CONTENT_HOST=${CONTENT_HOST%:*}:$primary"
  echo "CONTENT_FALLBACK_HOST=${CONTENT_FALLBACK_HOST%:*}:$fallback"
  echo "CA_FILE=$certs/ca.pem"
} >"$runtime"

if [ -z "$watch" ]; then
  trap 'while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$pids"; rm -f "$pids"' INT TERM EXIT
  echo "serve: packs of $content on https://127.0.0.1 port(s)$served; CA file $certs/ca.pem"
  while read -r pid; do
    while kill -0 "$pid" 2>/dev/null; do sleep 1; done
  done <"$pids"
  exit 0
fi

# A watcher stops the servers when PID is gone.
(
  while kill -0 "$watch" 2>/dev/null; do sleep 1; done
  while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$pids"
  rm -f "$pids"
) >/dev/null 2>&1 &
echo "serve: packs of $content on https://127.0.0.1 port(s)$served while process $watch runs; CA file $certs/ca.pem"
