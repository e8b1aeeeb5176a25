#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan (or $BUILD_DIR), and runs the whole test suite under CTest, window
# tests included, on X servers of its own (scripts/run-tests.sh).
#
#   test-sanitize.sh [build | run]
#
# "build" only builds (scripts/test.sh runs it in the background while the plain
# suite runs); "run" only runs what an earlier "build" made.
#
# The build is optimised at -O1 with line tables only (-g1): what the reports need
# (every fault is still found, stacks still name file and line), at about half the
# compile time of -O2 -g. Any sanitizer report fails the test that caused it.
# Leaks are checked; the leak suppressions in tests/lsan.supp name third-party
# libraries only.
set -eu
cd "$(dirname "$0")/.."
step="${1:-all}"
scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build-asan}"
export BUILD_DIR
if [ "$step" != run ]; then
  scripts/build.sh -DCZT_TESTS=ON -DCZT_SANITIZE=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
fi
[ "$step" = build ] && exit 0

ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1}"
LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0}"
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

scripts/run-tests.sh "$BUILD_DIR"
