#!/bin/sh
# Serves a folder over HTTPS on loopback for development:
#   tools/contentserver/run.sh FOLDER [PORT] [FAULT_FILE]
# Makes a fresh certificate in a temporary folder and prints the CA file that clients must
# trust, then the port.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=${1:?usage: run.sh FOLDER [PORT] [FAULT_FILE]}
port=${2:-0}
certs=$(mktemp -d)
trap 'rm -rf "$certs"' EXIT INT TERM
"$here/make-cert.sh" "$certs"
echo "CA file: $certs/ca.pem (trust it for the session, e.g. curl --cacert)"
set -- --root "$root" --cert "$certs/server.pem" --key "$certs/server.key" --port "$port"
[ -n "${3:-}" ] && set -- "$@" --faults "$3"
/usr/bin/python3 "$here/contentserver.py" "$@"
