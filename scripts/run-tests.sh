#!/bin/sh
# Runs the CTest suite of a build folder on X servers of its own (Xvfb):
#
#   run-tests.sh BUILD_DIR
#
# Three streams side by side, each on a display of its own: the tests that need no
# focused window, two at a time, and the window tests split over two displays (key
# events go to the focused application of a display, so each display runs one
# window test at a time). Most of a window test's time is spent waiting for the
# toolkit's timers and the loopback site, so the streams share the processor
# without crowding it. Fails when any test fails; CTest prints each failure's
# output, stream by stream.
set -eu
B="$1"
T="$(mktemp -d /tmp/czt-tests.XXXXXX)"
PIDS=""
cleanup() {
  for p in $PIDS; do kill "$p" 2>/dev/null || true; done
  rm -rf "$T"
}
trap cleanup EXIT
trap "exit 130" INT TERM

# Starts an X server on a free display (the server picks it: no race between
# two servers) and sets DISPLAY_NAME to the display's name. It runs in this shell,
# not in a command substitution, so that its process id reaches the clean-up.
start_display() {
  fifo="$T/display-$1"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  PIDS="$PIDS $!"
  read -r n <"$fifo"
  DISPLAY_NAME=":$n"
}
start_display a
first="$DISPLAY_NAME"
start_display b
second="$DISPLAY_NAME"
start_display c
third="$DISPLAY_NAME"

status=0
DISPLAY="$third" ctest --test-dir "$B" --output-on-failure -j 2 -LE window >"$T/plain.log" 2>&1 &
plain=$!
# Every other test number on each display; only the window tests among them run.
DISPLAY="$first" ctest --test-dir "$B" --output-on-failure -L window -I 1,,2 >"$T/first.log" 2>&1 &
one=$!
DISPLAY="$second" ctest --test-dir "$B" --output-on-failure -L window -I 2,,2 >"$T/second.log" 2>&1 &
two=$!
wait "$plain" || status=1
wait "$one" || status=1
wait "$two" || status=1
cat "$T/plain.log" "$T/first.log" "$T/second.log"
exit "$status"
