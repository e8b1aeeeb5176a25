#!/bin/sh
# Builds one libFuzzer target with clang (ASan + UBSan) and runs it for a while.
#   scripts/fuzz.sh <target> <seconds> [libFuzzer options...]
# target: fuzz_page_read, fuzz_cell_text, fuzz_href_query, fuzz_dictd, fuzz_meaning_table
# or fuzz_anki_answer.
# The build goes to build-fuzz (or $BUILD_DIR), the corpus to
# build-fuzz/corpus/<target> (seeded from the test fixtures), and any input that
# crashes, leaks or times out to build-fuzz/findings/<target>/.
set -eu
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh <fuzz_page_read|fuzz_cell_text|fuzz_href_query|fuzz_dictd|fuzz_meaning_table|fuzz_anki_answer> <seconds> [options]" >&2
  exit 2
fi
target="$1"
seconds="$2"
shift 2
case "$target" in
  fuzz_page_read|fuzz_cell_text|fuzz_href_query|fuzz_dictd|fuzz_meaning_table|fuzz_anki_answer) ;;
  *) echo "fuzz.sh: unknown target: $target" >&2; exit 2 ;;
esac

scripts/install-deps.sh clang libclang-rt-14-dev
BUILD_DIR="${BUILD_DIR:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCZT_FUZZ=ON -DCZT_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "$target"

corpus="$BUILD_DIR/corpus"
fuzz/make-corpora.sh "$corpus"
findings="$BUILD_DIR/findings/$target"
mkdir -p "$findings"

case "$target" in
  # Up to 1 MB: enough for the shapes that once made reading slow (deep nesting,
  # stray end tags, tags crowded with attributes, megabyte cells).
  fuzz_page_read) max_len=1048576 ;;
  *) max_len=4096 ;;
esac

dict=""
[ -f "fuzz/$target.dict" ] && dict="-dict=fuzz/$target.dict"

# One job; every new coverage input goes into the corpus, every finding into
# $findings. The last lines of the log give the executions and the findings.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  "$BUILD_DIR/fuzz/$target" "$corpus/$target" \
  -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 $dict "$@"
