#!/bin/sh
# Builds the Windows suites (tests/windows) in the folder scripts/package-windows.sh
# configured, and runs them under Wine on Xvfb, in a Czech UTF-8 locale made into a
# folder of the run's own, with the loopback HTTPS site the TLS test talks to and nginx
# for the HTTP/2 suite (nginx_site.sh). Wine gets no audio driver: the speech suite
# sees a machine without a sound device, as CI is, whatever the machine it runs on has.
#
#   run-wine-suites.sh LIBS_PREFIX UNZIPPED_FOLDER [CTEST_ARGUMENTS...]
#
# UNZIPPED_FOLDER is the zip's folder as package-windows.sh staged it: the suites
# read its cut Unicode data and its speech data.
set -eu
PREFIX="$1"
UNZIPPED="$(realpath "$2")"
shift 2
cd "$(dirname "$0")/../.."
ROOT="$(pwd)"
B="$ROOT/${BUILD_DIR:-build-windows}/program"
HOST=x86_64-w64-mingw32

mkdir -p "$B"
[ -f "$B/test-certs/ca.pem" ] || sh tests/support/make-test-certs.sh "$B/test-certs" >/dev/null
nice -n 10 cmake --build "$B" -j "${CZT_JOBS:-2}"

. tests/windows/wine-session.sh
wine_session czt-wine-suites "$B/wine"
export WINEPATH="Z:$PREFIX/bin;Z:/usr/lib/gcc/$HOST/12-posix;Z:/usr/$HOST/lib"
export ICU_DATA="Z:$UNZIPPED" CZT_UNZIPPED_FOLDER="Z:$UNZIPPED"
wineboot -i >/dev/null 2>&1 || true
# A display at 150 %, as Windows' settings set it.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d '' /f >/dev/null 2>&1
# Windows 10 for the HTTP/2 suite: Schannel offers ALPN from Windows 8.1 on, and the
# prefix reports Windows 7.
wine reg add 'HKCU\Software\Wine\AppDefaults\http2_window_tests.exe' /v Version /d win10 /f \
  >/dev/null 2>&1
wineserver -w

python3 tests/windows/loopback_site.py direct "$B/test-certs/server.pem" "$B/test-certs/server.key" \
  tests/data "$T/port" "$T/requests.log" &
PIDS="$PIDS $!"
for _ in $(seq 50); do [ -s "$T/port" ] && break; sleep 0.1; done
export CZT_TLS_TEST_PORT="$(cat "$T/port")"
# nginx, a real HTTP/2 server, for the HTTP/2 suite.
. tests/windows/nginx_site.sh
nginx_site "$T/nginx" "$B/test-certs" tests/data
# The fast nginx server again behind a 200 ms round trip: CZT_H2_LINK_PORT.
python3 tests/windows/slow_link.py "$CZT_H2_TEST_PORT" 200 "$T/link-port" &
PIDS="$PIDS $!"
for _ in $(seq 50); do [ -s "$T/link-port" ] && break; sleep 0.1; done
export CZT_H2_LINK_PORT="$(cat "$T/link-port")"

ctest --test-dir "$B" --output-on-failure "$@"
