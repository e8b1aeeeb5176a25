#!/bin/sh
# Every check of the project, as CI runs it: the plain suite, the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and the Windows build (the
# zip, its suites under Wine, the zip's smoke test). Installs what is missing first.
#
# The parts overlap. Most of a suite's time is spent waiting on the toolkit's
# timers and the loopback site, so what comes next is built in the background
# meanwhile at a low priority: the running tests keep the processor whenever they
# want it, and the builds take what the tests leave. The Windows libraries are
# needed last, so they run at the lowest priority (nice 19) and the build that is
# needed next goes before them (nice 10). In order:
#
#   foreground                      background
#   plain build                     Windows libraries (nice 19; cold cache: the longest)
#   plain suite                     sanitizer build (nice 10)
#   sanitizer suite                 Windows program and suites (nice 10)
#   Windows suites and smoke test
#
# Prints each part's time. A failing suite fails the whole once the later parts
# have run; a failing background build ends the run at once, with its log.
set -eu
cd "$(dirname "$0")/.."
start=$(date +%s)
LOGS="$(mktemp -d /tmp/czt-test-logs.XXXXXX)"
BG=""
# A background job ends with everything it started.
kill_tree() {
  for child in $(pgrep -P "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
cleanup() {
  for p in $BG; do kill_tree "$p"; done
  rm -rf "$LOGS"
}
trap cleanup EXIT
trap "exit 130" INT TERM
say() { echo "test: $* after $(( $(date +%s) - start )) s"; }
# Waits for the background job $1 whose log is $2; prints the log if it failed.
await() {
  if ! wait "$1"; then
    cat "$2" >&2
    say "FAILED: $3"
    exit 1
  fi
}

# shellcheck disable=SC2046
scripts/install-deps.sh $(sed 's/#.*//' scripts/windows/packages.txt)
say "packages installed"
scripts/check-format.sh
say "format checked"

# Its status goes to a file: the job that waits for it is not its parent.
(
  nice -n 19 scripts/windows/build-libs.sh >"$LOGS/libs.log" 2>&1 && echo 0 >"$LOGS/libs.status" ||
    echo 1 >"$LOGS/libs.status"
) &
BG="$!"

scripts/build.sh -DCZT_TESTS=ON -DCZT_BENCH=ON
say "plain build done"

nice -n 10 scripts/test-sanitize.sh build >"$LOGS/asan.log" 2>&1 &
asan=$!
BG="$BG $asan"
status=0
scripts/run-tests.sh build || status=1
say "plain suite done"

await "$asan" "$LOGS/asan.log" "sanitizer build"
say "sanitizer build done"
(
  while [ ! -s "$LOGS/libs.status" ]; do sleep 2; done
  if [ "$(cat "$LOGS/libs.status")" != 0 ]; then cat "$LOGS/libs.log"; exit 1; fi
  nice -n 10 scripts/test-windows.sh build
) >"$LOGS/windows.log" 2>&1 &
windows=$!
BG="$BG $windows"
scripts/test-sanitize.sh run || status=1
say "sanitizer suite done"

await "$windows" "$LOGS/windows.log" "Windows build"
say "Windows build done"
scripts/test-windows.sh run || status=1
say "Windows checks done"
[ "$status" -eq 0 ] || say "FAILED"
exit "$status"
