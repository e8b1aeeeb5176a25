#!/bin/sh
# The learner benchmark (person_bench) for the Windows build under Wine, on demand:
# the cross-built wine_person_bench.exe, run from a copy of the unzipped folder so
# that it finds the dictionaries and the meaning table as the program does, types
# words into the real window against nginx offering h2 (tests/windows/nginx_site.sh,
# idle connections closed after 5 s) directly and through a Linux-side link relay
# per round trip (bench/link_relay, around tests/support/link_relay.*). Wine reports
# Windows 10 to it, as Schannel offers ALPN (and so h2) from Windows 8.1 on.
#
#   bench/wine_person.sh [--rtt MS]... [--words N] [--read-ms MS] [--key-ms MS]
#
# Needs `CZT_JOBS=8 scripts/test-windows.sh build` (build-windows/) and the Linux
# benchmarks (BUILD_DIR=build-bench scripts/build.sh -DCZT_BENCH=ON, or at least
# its link_relay and make_pages targets); LINUX_BUILD names another Linux build.
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
W="$ROOT/${BUILD_DIR:-build-windows}"
L="$ROOT/${LINUX_BUILD:-build-bench}"
HOST=x86_64-w64-mingw32
rtts="" words=5 read_ms=8000 key_ms=120
while [ $# -gt 0 ]; do
  case "$1" in
    --rtt) rtts="$rtts $2"; shift 2 ;;
    --words) words="$2"; shift 2 ;;
    --read-ms) read_ms="$2"; shift 2 ;;
    --key-ms) key_ms="$2"; shift 2 ;;
    *) echo "usage: $0 [--rtt MS]... [--words N] [--read-ms MS] [--key-ms MS]" >&2; exit 2 ;;
  esac
done
[ -n "$rtts" ] || rtts="100 280"
EXE="$W/program/tests/windows/wine_person_bench.exe"
STAGE="$(find "$W/stage" -mindepth 1 -maxdepth 1 -type d -name 'czech-tables-*-windows-x64' | head -n 1)"
for f in "$EXE" "$STAGE" "$L/bench/link_relay" "$L/bench/make_pages"; do
  [ -e "$f" ] || { echo "wine_person.sh: $f is missing; build it first" >&2; exit 1; }
done
PREFIX="$(scripts/windows/build-libs.sh | tail -n 1)"
CERTS="$W/program/test-certs"
[ -f "$CERTS/ca.pem" ] || sh tests/support/make-test-certs.sh "$CERTS" >/dev/null

. tests/windows/wine-session.sh
wine_session czt-wine-person
export WINEPATH="Z:$PREFIX/bin;Z:/usr/lib/gcc/$HOST/12-posix;Z:/usr/$HOST/lib"
wineboot -i >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\AppDefaults\wine_person_bench.exe' /v Version /d win10 /f \
  >/dev/null 2>&1
wineserver -w

# The program's folder as the learner unzips it, with the benchmark beside the program.
cp -r "$STAGE" "$T/program"
cp "$EXE" "$T/program/"

# nginx with the 70 KB verb page of person_bench as the answer to every word typed.
. tests/windows/nginx_site.sh
nginx_site "$T/nginx" "$CERTS" tests/data
mkdir -p "$T/pages" && "$L/bench/make_pages" "$T/pages" >/dev/null
for w in nesu neses nese neseme nesete nesou nesl nesla; do
  cp "$T/pages/word70k.html" "$T/nginx/site/pages/slovo=$w.html"
done

# A relay per round trip, its input held open by a writer that ends with the script.
links="" status=0
for rtt in $rtts; do
  mkfifo "$T/relay$rtt.in"
  "$L/bench/link_relay" "$CZT_H2_TEST_PORT" "$rtt" <"$T/relay$rtt.in" >"$T/relay$rtt.port" &
  PIDS="$PIDS $!"
  sleep 86400 >"$T/relay$rtt.in" &
  PIDS="$PIDS $!"
  for _ in $(seq 50); do [ -s "$T/relay$rtt.port" ] && break; sleep 0.1; done
  links="$links --link $rtt=https://localhost:$(cat "$T/relay$rtt.port")/"
done

# shellcheck disable=SC2086
wine "$T/program/wine_person_bench.exe" --ca "Z:$CERTS/ca.pem" \
  --direct "https://localhost:$CZT_H2_TEST_PORT/" $links \
  --words "$words" --read-ms "$read_ms" --key-ms "$key_ms" || status=$?
echo "nginx's log (connection, method, target, protocol, status):"
sed 's/^/  /' "$T/nginx/access.log"
[ "$status" = 0 ] || cat "$T/nginx/error.log" >&2
exit "$status"
