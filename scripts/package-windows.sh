#!/bin/sh
# Builds the program for 64-bit Windows on Debian 12 and writes
# build-windows/czech-tables-<version>-windows-x64.zip: czech-tables.exe with its
# DLLs, the Tcl/Tk script libraries, the Unicode data cut to what the program uses,
# the Czech spelling dictionary, FreeDict's English-Czech and English-Japanese
# dictionaries (for the meaning line), the speech engine's data for the Czech voice, a
# short README (Japanese, English) and the licence of everything in it; the zip as a
# whole is under the GPL-3.0-or-later, as it carries espeak-ng. The libraries are
# cross-built from Debian's source packages into a cache (scripts/windows/build-libs.sh),
# rebuilt only when their versions change. Installs what it needs with apt-get (as
# root or through sudo).
set -eu
cd "$(dirname "$0")/.."
ROOT="$(pwd)"
OUT="${BUILD_DIR:-build-windows}"
JOBS="${CZT_JOBS:-2}"
HOST=x86_64-w64-mingw32
# shellcheck disable=SC2046
scripts/install-deps.sh $(sed 's/#.*//' scripts/windows/packages.txt)

PREFIX="$(scripts/windows/build-libs.sh | tail -n 1)"
echo "package-windows: libraries in $PREFIX"

# The program itself, with the same CMake files as on Linux; pkg-config answers
# from the cross-built libraries only. The Windows suites share the build folder
# (tests/windows/run-wine-suites.sh).
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=""
cmake -S . -B "$OUT/program" -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/windows/mingw-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$PREFIX" -DCZT_TESTS=ON -DCZT_WINDOWS_LIBS="$PREFIX" \
  -DCZT_WINDOWS_CERT_DIR="$ROOT/$OUT/program/test-certs" >/dev/null
nice -n 10 cmake --build "$OUT/program" -j "$JOBS" --target czech-tables
VERSION="$(sed -n 's/^project(czech_tables VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

NAME="czech-tables-$VERSION-windows-x64"
STAGE="$OUT/stage/$NAME"
rm -rf "$OUT/stage" && mkdir -p "$STAGE"
$HOST-strip -o "$STAGE/czech-tables.exe" "$OUT/program/src/app/czech-tables.exe"

# The DLLs the executable needs, and the ones those need, from the cross-built
# libraries and the MinGW runtime; Windows' own are left out.
DLL_DIRS="$PREFIX/bin /usr/lib/gcc/$HOST/12-posix /usr/$HOST/lib"
find_dll() {
  for d in $DLL_DIRS; do
    f="$(find "$d" -maxdepth 1 -iname "$1" | head -n 1)"
    [ -n "$f" ] && { echo "$f"; return 0; }
  done
  return 1
}
todo="$STAGE/czech-tables.exe"
while [ -n "$todo" ]; do
  next=""
  for bin in $todo; do
    for dll in $($HOST-objdump -p "$bin" | sed -n 's/^\s*DLL Name: //p'); do
      [ -e "$STAGE/$dll" ] && continue
      if src="$(find_dll "$dll")"; then
        $HOST-strip -o "$STAGE/$dll" "$src"
        next="$next $STAGE/$dll"
      fi
    done
  done
  todo="$next"
done

# Tcl and Tk's script libraries, without what the program never loads (time zones,
# the clock's messages, Tk's demos and images, the test harness). Tk asks for the
# msgcat module as it starts, and msgcat for the registry package: both come with
# the program, which searches no folder outside its own (src/tk/interp.cc).
mkdir -p "$STAGE/lib/tcl8/8.5"
cp -r "$PREFIX/lib/tcl8.6" "$PREFIX/lib/tk8.6" "$PREFIX/lib/reg1.3" "$STAGE/lib/"
cp "$PREFIX"/lib/tcl8/8.5/msgcat-*.tm "$STAGE/lib/tcl8/8.5/"
$HOST-strip "$STAGE/lib/reg1.3/"*.dll
rm -rf "$STAGE/lib/tcl8.6/tzdata" "$STAGE/lib/tcl8.6/msgs" "$STAGE/lib/tk8.6/demos" "$STAGE/lib/tk8.6/images"
find "$STAGE/lib" -name '*.a' -delete

# The Unicode data: character properties, normalisation and the charset converters
# (a page or the dictionary may name any charset); no locale, collation,
# time-zone or break-iterator data, which the program never asks for.
DAT="$(find "$PREFIX/share/icu" -name 'icudt*l.dat' | head -n 1)"
icupkg -l "$DAT" | grep -v -E '^(cnvalias\.icu|[^/]*\.cnv|[^/]*\.nrm|pnames\.icu|unames\.icu|uprops\.icu|ucase\.icu|ubidi\.icu|uemoji\.icu|ulayout\.icu|uts46\.nrm)$' \
  > "$OUT/stage/icu-dropped.txt"
icupkg -r "$OUT/stage/icu-dropped.txt" "$DAT" "$STAGE/$(basename "$DAT")"

# The Czech spelling dictionary, from Debian's hunspell-cs.
mkdir -p "$STAGE/dictionaries"
cp /usr/share/hunspell/cs_CZ.aff /usr/share/hunspell/cs_CZ.dic "$STAGE/dictionaries/"
# The meaning line's dictionaries, Debian's dictd files as they are (about 3.5 MB in
# the zip): the program reads the same files on every platform.
for d in freedict-eng-ces freedict-eng-jpn; do
  cp "/usr/share/dictd/$d.index" "/usr/share/dictd/$d.dict.dz" "$STAGE/dictionaries/"
done

# The speech engine's data, only what the Czech voice reads: the phoneme tables and
# intonations, the Czech dictionary and the Czech voice, no other language's
# dictionary or voice (0.2 MB in the zip, its DLL as much again). The program hands
# espeak-ng its own folder, in which espeak-ng looks for espeak-ng-data.
ESPEAK_DATA="$PREFIX/share/espeak-ng-data"
mkdir -p "$STAGE/espeak-ng-data/lang/zlw"
for f in phondata phonindex phontab intonations cs_dict; do
  cp "$ESPEAK_DATA/$f" "$STAGE/espeak-ng-data/"
done
cp "$ESPEAK_DATA/lang/zlw/cs" "$STAGE/espeak-ng-data/lang/zlw/"

# Licences: the program's and each shipped part's.
L="$STAGE/licenses"
mkdir -p "$L"
cp LICENSE "$L/czech-tables.txt"
cp "$PREFIX/licenses/"* "$L/"
cp /usr/share/doc/hunspell-cs/copyright "$L/hunspell-cs-dictionary.txt"
cp scripts/windows/freedict-sources.txt "$L/freedict-dictionaries-sources.txt"
cp /usr/share/doc/dict-freedict-eng-ces/copyright "$L/freedict-eng-ces-dictionary.txt"
cp /usr/share/doc/dict-freedict-eng-jpn/copyright "$L/freedict-eng-jpn-dictionary.txt"
cp /usr/share/common-licenses/GPL-2 "$L/GPL-2.txt"
cp /usr/share/doc/libz-mingw-w64/copyright "$L/zlib.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$L/mingw-w64-runtime-winpthread.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$L/gcc-runtime-libstdc++-libgcc.txt"

# README: UTF-8 with CRLF line ends, as Notepad shows it.
ESPEAK_NG_VERSION="$(tr ' ' '\n' <"$PREFIX/versions.txt" | sed -n 's/^espeak-ng=//p')"
sed 's/$/\r/' scripts/windows/README-windows.txt | sed "s/@VERSION@/$VERSION/g; s/@ESPEAK_NG_VERSION@/$ESPEAK_NG_VERSION/g" \
  > "$STAGE/README.txt"

ZIP="$ROOT/$OUT/$NAME.zip"
rm -f "$ZIP"
(cd "$OUT/stage" && zip -q -9 -r -X "$ZIP" "$NAME")
echo "package-windows: $ZIP ($(du -k "$ZIP" | cut -f1) KiB)"
