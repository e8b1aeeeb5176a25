#!/bin/sh
# Builds the Debian package (CPack) into ./build-package and checks it with lintian.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev lintian desktop-file-utils file
BUILD_DIR=build-package BUILD_TYPE=Release scripts/build.sh -DCZT_TESTS=OFF
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/czech-tables_*.deb | head -n1)
desktop-file-validate data/czech-tables.desktop
lintian --fail-on error "$deb"
echo "package: $deb"
