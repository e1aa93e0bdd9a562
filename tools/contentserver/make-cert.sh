#!/bin/sh
# Makes a throw-away certificate authority and a server certificate signed by it, for the
# local content server. Clients trust the server by taking ca.pem as an extra CA file.
#   make-cert.sh OUTDIR [SUBJECT_ALT_NAMES]
# The names default to the loopback ones: "IP:127.0.0.1,IP:::1,DNS:localhost".
# Writes OUTDIR/ca.pem, OUTDIR/server.pem and OUTDIR/server.key.
set -eu
out=${1:?usage: make-cert.sh OUTDIR [SUBJECT_ALT_NAMES]}
names=${2:-IP:127.0.0.1,IP:::1,DNS:localhost}
mkdir -p "$out"
cd "$out"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
  -subj "/CN=roadcode test CA" -keyout ca.key -out ca.pem \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -subj "/CN=localhost" -keyout server.key -out server.csr 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$names" > server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 30 \
  -extfile server.ext -out server.pem 2>/dev/null
rm -f server.csr server.ext ca.srl
