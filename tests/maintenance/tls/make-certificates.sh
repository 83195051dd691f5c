#!/usr/bin/env bash
# Makes the certificates of the tests' local https server: a certificate
# authority of their own and a server certificate for 127.0.0.1 and
# localhost signed by it, valid for a hundred years.  The program never
# trusts them; a test hands the authority in where it needs it.
#   make-certificates.sh   (in this folder; the files are committed)
set -euo pipefail
cd "$(dirname "$0")"
days=36500
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days $days \
  -subj "/CN=Pallora test authority" -keyout ca.key -out ca.pem \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
  -subj "/CN=127.0.0.1" -keyout server.key -out server.csr
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days $days -out server.pem \
  -extfile <(printf "basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1,DNS:localhost\n\
extendedKeyUsage=serverAuth\nkeyUsage=critical,digitalSignature")
rm -f server.csr ca.srl ca.key
