#!/bin/sh
# Installs what is missing, builds, and starts the program.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DCZT_TESTS=OFF
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no display (DISPLAY is not set); start it inside a desktop session or under xvfb-run." >&2
  exit 1
fi
exec "${BUILD_DIR:-build}/src/app/czech-tables"
