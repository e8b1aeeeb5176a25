#!/bin/sh
# Fails when a C or C++ file of the tree is not formatted as .clang-format says, and
# names each such file. clang-format 14 (Debian 12's) is the reference: another
# version may format a few constructs differently. To format: clang-format -i FILE.
set -eu
cd "$(dirname "$0")/.."
bad=0
for f in $(git ls-files '*.cc' '*.h' '*.c'); do
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "check-format: not formatted: $f" >&2
    bad=1
  fi
done
exit "$bad"
