#!/bin/sh
# The Windows build's checks: builds the zip (scripts/package-windows.sh) and the
# cross-built suites, runs the suites under Wine (tests/windows/run-wine-suites.sh)
# and smoke-tests the zip under Wine (tests/windows/smoke-test.sh). The smoke
# test's screenshot goes to build-windows/smoke.png.
#
#   test-windows.sh [build | run]
#
# "build" only builds (scripts/test.sh runs it in the background while the Linux
# suites run); "run" only runs what an earlier "build" made; with neither, both.
set -eu
cd "$(dirname "$0")/.."
step="${1:-all}"
start=$(date +%s)
# shellcheck disable=SC2046
scripts/install-deps.sh $(sed 's/#.*//' scripts/windows/packages.txt)
OUT="${BUILD_DIR:-build-windows}"
if [ "$step" != run ]; then
  scripts/package-windows.sh
  nice -n 10 cmake --build "$OUT/program" -j "${CZT_JOBS:-2}"
fi
if [ "$step" != build ]; then
  PREFIX="$(scripts/windows/build-libs.sh | tail -n 1)"
  STAGE="$(find "$OUT/stage" -mindepth 1 -maxdepth 1 -type d -name 'czech-tables-*-windows-x64' | head -n 1)"
  tests/windows/run-wine-suites.sh "$PREFIX" "$STAGE"
  tests/windows/smoke-test.sh "$(find "$OUT" -maxdepth 1 -name 'czech-tables-*-windows-x64.zip' | head -n 1)" "$OUT/smoke.png"
fi
echo "test-windows ($step): $(( $(date +%s) - start )) s"
