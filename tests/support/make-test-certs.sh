#!/bin/sh
# Makes the certificates that the loopback HTTPS test server serves.
#
# Usage: make-test-certs.sh OUTDIR
#
# Writes into OUTDIR:
#   ca.pem                          a test CA (the file clients are told to trust)
#   server.pem, server.key          CN localhost, SAN localhost + IP 127.0.0.1, signed by the CA
#   wronghost.pem, wronghost.key    SAN only DNS:wrong.example, signed by the same CA
#   selfsigned.pem, selfsigned.key  localhost/127.0.0.1, signed by itself (no CA trusts it)
# Keys are EC P-256 (fast to make); every certificate is valid for 3650 days.
set -eu

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out=$1
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/czt-certs.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

days=3650

# A config of our own, so that the system's openssl.cnf adds no extensions of its own.
cat > "$work/openssl.cnf" <<'EOF'
[ req ]
distinguished_name = dn
prompt             = no
[ dn ]
CN = placeholder
[ ca_ext ]
basicConstraints       = critical, CA:TRUE
keyUsage               = critical, keyCertSign, cRLSign
subjectKeyIdentifier   = hash
[ server_ext ]
basicConstraints       = critical, CA:FALSE
keyUsage               = critical, digitalSignature
extendedKeyUsage       = serverAuth
subjectKeyIdentifier   = hash
authorityKeyIdentifier = keyid
subjectAltName         = DNS:localhost, IP:127.0.0.1
[ wronghost_ext ]
basicConstraints       = critical, CA:FALSE
keyUsage               = critical, digitalSignature
extendedKeyUsage       = serverAuth
subjectKeyIdentifier   = hash
authorityKeyIdentifier = keyid
subjectAltName         = DNS:wrong.example
[ selfsigned_ext ]
basicConstraints       = critical, CA:FALSE
keyUsage               = critical, digitalSignature
extendedKeyUsage       = serverAuth
subjectKeyIdentifier   = hash
subjectAltName         = DNS:localhost, IP:127.0.0.1
EOF
cnf="$work/openssl.cnf"

new_key() {
  openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null
}

# new_leaf NAME CN EXTSECTION: a key and a certificate signed by the test CA.
new_leaf() {
  new_key "$work/$1.key"
  openssl req -new -config "$cnf" -key "$work/$1.key" -subj "/CN=$2" -out "$work/$1.csr"
  openssl x509 -req -in "$work/$1.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
    -set_serial "$3" -days "$days" -sha256 -extfile "$cnf" -extensions "$4" \
    -out "$work/$1.pem" 2>/dev/null
}

# The CA.
new_key "$work/ca.key"
openssl req -x509 -new -config "$cnf" -key "$work/ca.key" -subj "/CN=czt test CA" \
  -days "$days" -sha256 -extensions ca_ext -set_serial 1 -out "$work/ca.pem"

new_leaf server localhost 2 server_ext
new_leaf wronghost wrong.example 3 wronghost_ext

# Self-signed: same names as the good server, but no CA behind it.
new_key "$work/selfsigned.key"
openssl req -x509 -new -config "$cnf" -key "$work/selfsigned.key" -subj "/CN=localhost" \
  -days "$days" -sha256 -extensions selfsigned_ext -set_serial 4 -out "$work/selfsigned.pem"

# Sanity check before anything is published: the good one verifies, the others do not.
openssl verify -CAfile "$work/ca.pem" "$work/server.pem" >/dev/null
openssl verify -CAfile "$work/ca.pem" "$work/wronghost.pem" >/dev/null
if openssl verify -CAfile "$work/ca.pem" "$work/selfsigned.pem" >/dev/null 2>&1; then
  echo "$0: self-signed certificate unexpectedly verifies" >&2
  exit 1
fi

# Keys first, ca.pem last: ca.pem is the build's marker that the set is complete.
for name in server wronghost selfsigned; do
  cp "$work/$name.key" "$out/$name.key"
  cp "$work/$name.pem" "$out/$name.pem"
done
chmod 600 "$out"/*.key
cp "$work/ca.pem" "$out/ca.pem"
