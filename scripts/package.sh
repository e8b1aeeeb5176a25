#!/bin/sh
# Builds the Debian package (CPack) into ./build-package and checks it with lintian,
# desktop-file-validate and appstreamcli (the installed desktop and metainfo files).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh dpkg-dev lintian desktop-file-utils file appstream
BUILD_DIR=build-package BUILD_TYPE=Release scripts/build.sh -DCZT_TESTS=OFF
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls build-package/czech-tables_*.deb | head -n1)
desktop-file-validate data/org.example.czech_tables.desktop
tree=build-package/deb-tree
rm -rf "$tree"
dpkg-deb -x "$deb" "$tree"
# The package links libespeak-ng, so it is GPL-3.0-or-later as a whole and carries the text.
[ -s "$tree/usr/share/doc/czech-tables/GPL-3" ] || { echo "package: no GPL-3 text in $deb" >&2; exit 1; }
appstreamcli validate-tree --no-net "$tree"
lintian --fail-on error "$deb"
echo "package: $deb"
