#!/bin/sh
# Builds the benchmarks (Release, ./build-bench) and runs them all beside their
# references, printing one table. Installs what the references need first (wish,
# valgrind, python3-requests, python3-bs4, python3-lxml). Without a display the
# window benchmarks run inside Xvfb. Takes a few minutes.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh tk8.6 valgrind python3 python3-requests python3-bs4 python3-lxml
BUILD_DIR=build-bench BUILD_TYPE=Release scripts/build.sh -DCZT_BENCH=ON -DCZT_TESTS=OFF
if [ -n "${DISPLAY:-}" ]; then
  exec /usr/bin/python3 bench/run_all.py build-bench --json build-bench/bench-results.json "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    /usr/bin/python3 bench/run_all.py build-bench --json build-bench/bench-results.json "$@"
fi
