#!/bin/sh
# Smoke test of the Windows zip under Wine, as a user meets it: unzipped into a
# folder whose name is not ASCII, `--version` answers, and in the window a word
# typed through real key events (X server -> Wine, Czech UTF-8 locale) is looked up
# at a loopback stand-in of the site, whose glossed table is then drawn (the typed
# word's gold highlight is on screen), while Tcl code planted beside the program's
# folder never runs. The site is reached through https_proxy, so the program runs
# exactly as shipped.
#
#   smoke-test.sh ZIP [SCREENSHOT.png]
set -eu
ZIP="$(realpath "$1")"
SHOT="${2:-}"
HERE="$(cd "$(dirname "$0")" && pwd)"
FIXTURES="$(cd "$HERE/../data" && pwd)"
. "$HERE/wine-session.sh"
wine_session czt-smoke
fail() { echo "smoke-test: FAILED: $*" >&2; exit 1; }
step() { echo "smoke-test: $*"; }
# Prints the id of the first window titled $1, trying $2 times half a second apart;
# fails when none comes.
wait_for_window() {
  for _ in $(seq "$2"); do
    id="$(xdotool search --name "$1" 2>/dev/null | head -n 1)" && [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

DIR="$T/Jiří チェコ語"
mkdir -p "$DIR"
unzip -q "$ZIP" -d "$DIR"
APP="$(find "$DIR" -name czech-tables.exe | head -n 1)"
[ -n "$APP" ] || fail "no czech-tables.exe in the zip"

# Tcl code planted outside the program's folder, where Tcl would look by default:
# in <program folder>/../lib (a package index, an autoload index and, under tcl8/8.5,
# a newer msgcat module, which Tk asks for as it starts). Unzipped at a drive's root
# that folder is C:\lib, which any user may create. Each writes a marker when run;
# none may run.
MARKS="$T/planted-ran"
mkdir -p "$MARKS" "$DIR/lib/tcl8/8.5"
plant() {  # plant FILE NAME [FIRST LINE]
  { [ -z "${3:-}" ] || echo "$3"; echo "close [open {Z:$MARKS/$2} w]"; } > "$1"
}
plant "$DIR/lib/tcl8/8.5/msgcat-99.0.tm" module
echo 'package provide msgcat 99.0' >> "$DIR/lib/tcl8/8.5/msgcat-99.0.tm"
plant "$DIR/lib/pkgIndex.tcl" package-index
plant "$DIR/lib/tclIndex" autoload-index '# Tcl autoload index file, version 2.0'
planted_ran() { [ -n "$(ls -A "$MARKS")" ] && echo "planted Tcl code ran: $(ls "$MARKS" | tr '\n' ' ')"; }

# The Czech keyboard on the X server before Wine starts: Wine reads the keymap
# once, so a letter that xdotool puts on a spare key while typing never reaches the
# window; on the Czech layout xdotool types ž with the key that has it.
setxkbmap -layout cz || fail "setxkbmap"

step "preparing Wine"
wineboot -i >/dev/null 2>&1 || true
# Wine's own message box font (Tahoma) has no Japanese, so its message boxes would
# show squares, where Windows falls back to a Japanese font. The test prefix sets
# the host's IPA Gothic as the message font (a LOGFONTW: 9 pt, regular).
logfont="$(python3 -c 'import struct; print((struct.pack("<5l8B", -12, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0)
  + "IPAGothic".encode("utf-16-le").ljust(64, b"\0")).hex())')"
wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v MessageFont /t REG_BINARY /d "$logfont" /f >/dev/null 2>&1
wineserver -w

step "--version"
version="$(wine "$APP" --version 2>/dev/null | tr -d '\r')"
expected="czech-tables $(sed -n 's/^project(czech_tables VERSION \([0-9.]*\).*/\1/p' "$HERE/../../CMakeLists.txt")"
[ "$version" = "$expected" ] || fail "--version said '$version', not '$expected'"

# The stand-in site: a test CA and a certificate for the site's name.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=czech-tables smoke CA" \
  -keyout "$T/ca.key" -out "$T/ca.pem" >/dev/null 2>&1
openssl req -newkey rsa:2048 -nodes -subj "/CN=prirucka.ujc.cas.cz" \
  -keyout "$T/site.key" -out "$T/site.csr" >/dev/null 2>&1
printf 'subjectAltName=DNS:prirucka.ujc.cas.cz\n' > "$T/ext.cnf"
openssl x509 -req -in "$T/site.csr" -CA "$T/ca.pem" -CAkey "$T/ca.key" -CAcreateserial -days 2 \
  -extfile "$T/ext.cnf" -out "$T/site.pem" >/dev/null 2>&1
python3 "$HERE/loopback_site.py" proxy "$T/site.pem" "$T/site.key" "$FIXTURES" "$T/port" "$T/requests.log" &
PIDS="$PIDS $!"
for _ in $(seq 50); do [ -s "$T/port" ] && break; sleep 0.1; done
[ -s "$T/port" ] || fail "the stand-in site did not start"
: > "$T/requests.log"

step "starting the window from $DIR"
https_proxy="http://127.0.0.1:$(cat "$T/port")" wine "$APP" >"$T/program.log" 2>&1 &
PIDS="$PIDS $!"
win="$(wait_for_window 'チェコ語変化表' 120)" || fail "no window $(planted_ran || true)"
! planted_ran >/dev/null || fail "$(planted_ran)"
sleep 2
# No window manager: focus the window and click into the word field (top left).
xdotool windowfocus "$win" 2>/dev/null || true
xdotool mousemove --window "$win" 200 25 click 1
sleep 1

step "typing žena"
xdotool type --delay 150 'žena'
xdotool key Return
for _ in $(seq 60); do grep -q 'slovo=%C5%BEena' "$T/requests.log" && break; sleep 0.5; done
[ -z "$SHOT" ] || import -window root "$SHOT"
grep -q 'slovo=%C5%BEena' "$T/requests.log" || fail "žena was not looked up; requests: $(cat "$T/requests.log")"

step "waiting for the table"
drawn=""
for _ in $(seq 40); do
  sleep 0.5
  import -window root "$T/shot.png"
  # The cell holding the typed word is highlighted in gold (#ffd700).
  if /usr/bin/convert "$T/shot.png" -fill black +opaque '#ffd700' -fill white -opaque '#ffd700' \
       -format '%[fx:mean*w*h]' info: | awk '{ exit !($1 > 200) }'; then
    drawn=yes
    break
  fi
done
[ -n "$drawn" ] || fail "no table with the typed word highlighted"
if [ -n "$SHOT" ]; then
  sleep 1
  import -window "$win" "$SHOT"
fi

step "an empty word: the warning box"
xdotool key --delay 100 BackSpace BackSpace BackSpace BackSpace Return
wait_for_window '入力エラー' 20 >/dev/null || fail "no warning box for the empty word"
sleep 1
[ -z "$SHOT" ] || import -window root "${SHOT%.png}-dialog.png"
xdotool key Return
! planted_ran >/dev/null || fail "$(planted_ran)"
echo "smoke-test: 1 passed, 0 failed"
