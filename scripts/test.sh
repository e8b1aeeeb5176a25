#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite under CTest.
# Window tests need a display: without one, the suite runs inside Xvfb.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DCZT_TESTS=ON -DCZT_BENCH=ON
if [ -n "${DISPLAY:-}" ]; then
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j 2
else
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j 2
fi
