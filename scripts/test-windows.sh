#!/bin/sh
# The Windows build's checks, after the Linux suites: builds the zip
# (scripts/package-windows.sh), runs the cross-built suites under Wine
# (tests/windows/run-wine-suites.sh) and smoke-tests the zip under Wine
# (tests/windows/smoke-test.sh). The smoke test's screenshot goes to
# build-windows/smoke.png.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/install-deps.sh wine wine64 xvfb xdotool imagemagick x11-utils x11-xkb-utils locales openssl python3
scripts/package-windows.sh
OUT="${BUILD_DIR:-build-windows}"
PREFIX="$(scripts/windows/build-libs.sh | tail -n 1)"
STAGE="$(find "$OUT/stage" -mindepth 1 -maxdepth 1 -type d -name 'czech-tables-*-windows-x64' | head -n 1)"
tests/windows/run-wine-suites.sh "$PREFIX" "$STAGE"
tests/windows/smoke-test.sh "$(find "$OUT" -maxdepth 1 -name 'czech-tables-*-windows-x64.zip' | head -n 1)" "$OUT/smoke.png"
echo "test-windows: $(( $(date +%s) - start )) s"
