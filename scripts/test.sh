#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite under CTest, on
# X servers of its own (scripts/run-tests.sh).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DCZT_TESTS=ON -DCZT_BENCH=ON
scripts/run-tests.sh "${BUILD_DIR:-build}"
