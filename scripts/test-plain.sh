#!/bin/sh
# The plain suite alone: installs what is missing, builds into ./build (or
# $BUILD_DIR) and runs the suite under CTest on X servers of its own
# (scripts/run-tests.sh). The quick check while working; scripts/test.sh runs
# everything.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DCZT_TESTS=ON -DCZT_BENCH=ON
scripts/run-tests.sh "${BUILD_DIR:-build}"
