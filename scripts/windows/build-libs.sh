#!/bin/sh
# Cross-builds the libraries the Windows program links (Tcl, Tk, libcurl with
# Schannel, libxml2, hunspell, ICU, SQLite, espeak-ng with its Czech voice's data)
# and GoogleTest from Debian's source packages, with the x86_64-w64-mingw32 posix
# toolchain, into a cache folder named after the source versions (and RECIPE,
# raised whenever the way they are built changes). The header-only JSON library
# (nlohmann-json) is copied in from Debian's installed package, with its CMake
# files, as it needs no build. A folder that is complete is reused as it is.
# Prints the folder (the install prefix) on its last line.
#
#   CZT_WIN_CACHE  where the cache lives (default ~/.cache/czech-tables-windows)
#   CZT_JOBS       parallel jobs (default 2; the build runs under nice)
set -eu
HERE="$(cd "$(dirname "$0")" && pwd)"
CACHE="${CZT_WIN_CACHE:-$HOME/.cache/czech-tables-windows}"
JOBS="${CZT_JOBS:-2}"
HOST=x86_64-w64-mingw32
SOURCES="tcl8.6 tk8.6 curl libxml2 hunspell icu sqlite3 googletest espeak-ng"
RECIPE=3

# deb-src entries for the archive this machine already uses, in a file of their own.
SRC_LIST=/etc/apt/sources.list.d/czech-tables-deb-src.sources
if [ ! -f "$SRC_LIST" ]; then
  for f in /etc/apt/sources.list.d/debian.sources; do
    [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$SRC_LIST"
  done
  if [ ! -s "$SRC_LIST" ]; then
    grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' > "${SRC_LIST%.sources}.list"
    rm -f "$SRC_LIST"; SRC_LIST="${SRC_LIST%.sources}.list"
  fi
  apt-get update -qq
fi

# HTTP/2 for libcurl: nghttp2, built before it (build_nghttp2).
SOURCES="$SOURCES nghttp2"

versions=""
for p in $SOURCES; do
  v="$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)"
  if [ -z "$v" ]; then apt-get update -qq; v="$(apt-cache showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -n 1)"; fi
  [ -n "$v" ] || { echo "build-libs: no source package $p" >&2; exit 1; }
  versions="$versions $p=$v"
done
JSON_VERSION="$(dpkg-query -W -f='${Version}' nlohmann-json3-dev 2>/dev/null || true)"
if [ -z "$JSON_VERSION" ] || [ ! -f /usr/include/nlohmann/json.hpp ]; then
  echo "build-libs: nlohmann-json3-dev is not installed (scripts/install-deps.sh)" >&2
  exit 1
fi
key="$(echo "recipe $RECIPE:$versions nlohmann-json3-dev=$JSON_VERSION" | sha256sum | cut -c1-12)"
PREFIX="$CACHE/libs-$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

rm -rf "$PREFIX" "$CACHE/work-$key"
WORK="$CACHE/work-$key"
mkdir -p "$PREFIX/bin" "$PREFIX/lib" "$PREFIX/include" "$WORK"
log() { echo "build-libs: $* ($(date +%T))" >&2; }
run() { nice -n 10 "$@"; }

log "fetching sources:$versions"
cd "$WORK"
for pv in $versions; do
  p="${pv%%=*}"; v="${pv#*=}"
  apt-get source -qq "$p=$v" >/dev/null 2>"$WORK/$p.source.log" || { cat "$WORK/$p.source.log" >&2; exit 1; }
done
# The unpacked source of package $1 (named <package>-<upstream version>).
srcdir() { find "$WORK" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1; }
TOOLCHAIN="$HERE/mingw-toolchain.cmake"
CMAKE_CROSS="-DCMAKE_TOOLCHAIN_FILE=$TOOLCHAIN -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$PREFIX -DCMAKE_PREFIX_PATH=$PREFIX"
export CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib \
  STRIP=$HOST-strip RC=$HOST-windres WINDRES=$HOST-windres

# zlib: Debian's mingw build, for Tcl and libcurl.
cp /usr/$HOST/lib/zlib1.dll "$PREFIX/bin/"

log "Tcl"
TCL_SRC="$(srcdir tcl8.6)"
mkdir -p "$WORK/tcl" && cd "$WORK/tcl"
run "$TCL_SRC/win/configure" --host=$HOST --enable-64bit --prefix="$PREFIX" >configure.log 2>&1
run make -j"$JOBS" >make.log 2>&1
run make install >install.log 2>&1

log "Tk"
TK_SRC="$(srcdir tk8.6)"
mkdir -p "$WORK/tk" && cd "$WORK/tk"
run "$TK_SRC/win/configure" --host=$HOST --enable-64bit --prefix="$PREFIX" --with-tcl="$WORK/tcl" >configure.log 2>&1
run make -j"$JOBS" >make.log 2>&1
run make install >install.log 2>&1
cp /usr/$HOST/lib/zlib1.dll "$PREFIX/bin/"  # Tcl installs its own prebuilt copy
# pkg-config files under Debian's names, which the program's CMake files ask for.
mkdir -p "$PREFIX/lib/pkgconfig"
printf 'prefix=%s\nName: tcl8.6\nDescription: Tcl\nVersion: 8.6\nLibs: -L${prefix}/lib -ltcl86\nCflags: -I${prefix}/include\n' \
  "$PREFIX" > "$PREFIX/lib/pkgconfig/tcl8.6.pc"
printf 'prefix=%s\nName: tk8.6\nDescription: Tk\nVersion: 8.6\nRequires: tcl8.6\nLibs: -L${prefix}/lib -ltk86\nCflags: -I${prefix}/include\n' \
  "$PREFIX" > "$PREFIX/lib/pkgconfig/tk8.6.pc"

# nghttp2, libcurl's HTTP/2, as a static library linked into libcurl's DLL: no DLL
# of its own to ship, its licence beside the others. Its clock is Windows' own
# (GetTickCount64): with MinGW's clock_gettime found too, 1.52's source leaves a
# helper undefined.
build_nghttp2() {
  log "nghttp2"
  cmake -S "$(srcdir nghttp2)" -B "$WORK/nghttp2" $CMAKE_CROSS -DENABLE_LIB_ONLY=ON \
    -DENABLE_SHARED_LIB=OFF -DENABLE_STATIC_LIB=ON -DENABLE_DOC=OFF -DENABLE_FAILMALLOC=OFF \
    -DWITH_LIBXML2=OFF -DWITH_JEMALLOC=OFF -DHAVE_CLOCK_GETTIME=OFF >"$WORK/nghttp2.configure.log" 2>&1
  run cmake --build "$WORK/nghttp2" -j "$JOBS" >"$WORK/nghttp2.make.log" 2>&1
  cmake --install "$WORK/nghttp2" >"$WORK/nghttp2.install.log" 2>&1
  mkdir -p "$PREFIX/licenses"
  cp "$(srcdir nghttp2)/COPYING" "$PREFIX/licenses/nghttp2.txt"
  CURL_NGHTTP2="-DUSE_NGHTTP2=ON -DNGHTTP2_INCLUDE_DIR=$PREFIX/include -DNGHTTP2_LIBRARY=$PREFIX/lib/libnghttp2.a"
  CURL_CFLAGS="-DNGHTTP2_STATICLIB"
}
# HTTP/2 over TLS needs ALPN, which curl 7.88 builds into its Schannel code only for
# Microsoft's compiler, although MinGW-w64 9 and later declare what it needs (later
# curl releases build it there too): enabled for MinGW-w64 here. curl also turns
# ALPN off under Wine, whose Schannel has negotiated it since Wine 5 (Debian 12 has
# 8): that check is dropped, so that the Windows suites see what Windows does. Each
# edit fails the build when its line is not found.
enable_schannel_alpn() {
  f="$(srcdir curl)/lib/vtls/schannel.c"
  msvc_only='^#if defined(_MSC_VER) && (_MSC_VER >= 1800) && !defined(_USING_V110_SDK71_)$'
  wine_check='^ *!GetProcAddress(GetModuleHandle(TEXT("ntdll")),$'
  grep -q "$msvc_only" "$f" && grep -q "$wine_check" "$f" ||
    { echo "build-libs: curl's Schannel ALPN lines have changed ($f)" >&2; exit 1; }
  sed -i -e "s/$msvc_only/#if (defined(__MINGW64_VERSION_MAJOR) \&\& __MINGW64_VERSION_MAJOR >= 9) || (defined(_MSC_VER) \&\& (_MSC_VER >= 1800) \&\& !defined(_USING_V110_SDK71_))/" \
    -e "/$wine_check/{N;d}" "$f"
  ! grep -q wine_get_version "$f" && grep -q '__MINGW64_VERSION_MAJOR >= 9' "$f" ||
    { echo "build-libs: curl's Schannel ALPN could not be enabled ($f)" >&2; exit 1; }
}
build_nghttp2
enable_schannel_alpn

log "libcurl (Schannel)"
cmake -S "$(srcdir curl)" -B "$WORK/curl" $CMAKE_CROSS -DBUILD_SHARED_LIBS=ON $CURL_NGHTTP2 \
  -DCMAKE_C_FLAGS="$CURL_CFLAGS" \
  -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
  -DCURL_ZLIB=ON -DZLIB_LIBRARY=/usr/$HOST/lib/libz.dll.a -DZLIB_INCLUDE_DIR=/usr/$HOST/include \
  -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF -DHTTP_ONLY=ON \
  -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF \
  -DCURL_DISABLE_LDAP=ON -DENABLE_UNIX_SOCKETS=OFF >"$WORK/curl.configure.log" 2>&1
run cmake --build "$WORK/curl" -j "$JOBS" >"$WORK/curl.make.log" 2>&1
cmake --install "$WORK/curl" >"$WORK/curl.install.log" 2>&1

log "libxml2"
cmake -S "$(srcdir libxml2)" -B "$WORK/libxml2" $CMAKE_CROSS -DBUILD_SHARED_LIBS=ON \
  -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_PYTHON=OFF \
  -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF \
  -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF >"$WORK/libxml2.configure.log" 2>&1
run cmake --build "$WORK/libxml2" -j "$JOBS" >"$WORK/libxml2.make.log" 2>&1
cmake --install "$WORK/libxml2" >"$WORK/libxml2.install.log" 2>&1

log "hunspell"
HUN_SRC="$(srcdir hunspell)"
mkdir -p "$WORK/hunspell" && cd "$WORK/hunspell"
run "$HUN_SRC/configure" --host=$HOST --prefix="$PREFIX" --disable-nls --without-ui --without-readline \
  --enable-shared --disable-static >configure.log 2>&1
run make -j"$JOBS" -C src/hunspell >make.log 2>&1
run make -C src/hunspell install >install.log 2>&1
cp hunspell.pc "$PREFIX/lib/pkgconfig/" 2>/dev/null || true

log "ICU"
# Only the libraries are built. Their data is the source's prebuilt archive
# (data/in/icudt72l.dat, the same little-endian format on Windows), which the
# program loads from beside itself, so no data build and no native ICU tools are
# needed; configure still asks for a native build root, which these lines stand in
# for (Debian's icu-devtools, the same version, would serve any tool).
ICU_SRC="$(srcdir icu)/source"
mkdir -p "$WORK/icu-host/config" "$WORK/icu"
printf 'CROSS_ICU_VERSION=%s\nTOOLEXEEXT=\nTOOLBINDIR=/usr/bin\nTOOLLIBDIR=/usr/lib\nINVOKE=\nPKGDATA_INVOKE=\n' \
  "$(sed -n 's/^#define U_ICU_VERSION "\(.*\)"/\1/p' "$ICU_SRC/common/unicode/uvernum.h")" \
  > "$WORK/icu-host/config/icucross.mk"
: > "$WORK/icu-host/config/icucross.inc"
cd "$WORK/icu"
run "$ICU_SRC/configure" --host=$HOST --prefix="$PREFIX" --with-cross-build="$WORK/icu-host" \
  --disable-tests --disable-samples --disable-extras --disable-icuio --disable-layoutex --disable-tools \
  --with-data-packaging=archive >configure.log 2>&1
mkdir -p lib bin  # made by the top-level make, which is not run
for part in stubdata common i18n; do
  run make -j"$JOBS" -C $part >"make-$part.log" 2>&1
  run make -C $part install >"install-$part.log" 2>&1
done
run make install-pkgconfig >install-pkgconfig.log 2>&1
mkdir -p "$PREFIX/share/icu"
cp "$ICU_SRC"/data/in/icudt*l.dat "$PREFIX/share/icu/"

log "SQLite"
# The single-file source is generated by the native build's own tools (tclsh and
# a few small C programs), then compiled with the cross compiler into a static
# library: nothing of the native build is shipped.
SQLITE_SRC="$(srcdir sqlite3)"
mkdir -p "$WORK/sqlite-native" && cd "$WORK/sqlite-native"
run env CC=gcc CXX=g++ AR=ar RANLIB=ranlib STRIP=strip "$SQLITE_SRC/configure" --disable-tcl >configure.log 2>&1
run env CC=gcc make sqlite3.c >make.log 2>&1
run $HOST-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1 \
  -c sqlite3.c -o sqlite3.o >cross.log 2>&1
$HOST-ar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o
cp sqlite3.h sqlite3ext.h "$PREFIX/include/"
printf 'prefix=%s\nName: sqlite3\nDescription: SQLite\nVersion: %s\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
  "$PREFIX" "$(cat "$SQLITE_SRC/VERSION")" > "$PREFIX/lib/pkgconfig/sqlite3.pc"

log "GoogleTest"
cmake -S "$(srcdir googletest)" -B "$WORK/googletest" $CMAKE_CROSS -DBUILD_SHARED_LIBS=OFF \
  -Dgtest_disable_pthreads=OFF >"$WORK/googletest.configure.log" 2>&1
run cmake --build "$WORK/googletest" -j "$JOBS" >"$WORK/googletest.make.log" 2>&1
cmake --install "$WORK/googletest" >"$WORK/googletest.install.log" 2>&1

log "nlohmann-json (headers)"
cp -r /usr/include/nlohmann "$PREFIX/include/"
mkdir -p "$PREFIX/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/"

# espeak-ng: the speech engine, as a DLL without audio output of its own (no
# pcaudiolib, sonic or async thread: the program synthesises into memory and plays
# the samples itself), nor the Klatt, speechPlayer and MBROLA voices it never uses.
# Debian's 1.51 needs one build patch (espeak-ng-mingw.patch). Its data (phoneme
# tables, intonations, the Czech dictionary) is compiled by a native build of the
# same source, as the data must match the library's version, and holds only what
# the Czech voice reads: the Czech dictionary alone, and the phoneme tables of
# czech_phoneme_tables (a Czech word sounds the same, sample for sample, as with
# every language's tables, at two fifths of the size). The script's exported CC
# etc. name the cross tools, so the native build names its own.

# The phoneme tables the Czech voice reads (run in phsource): its own, those it
# inherits from, and those whose phonemes any of them imports (import_phoneme
# table/name), read from the master file "phonemes" and the files it includes.
czech_phoneme_tables() {
  keep=""
  todo="cs"
  while [ -n "$todo" ]; do
    next=""
    for t in $todo; do
      case " $keep " in *" $t "*) continue ;; esac
      keep="$keep $t"
      # The table's parent, then the phonemes it imports.
      next="$next $(awk -v t="$t" '
        /^phonemetable / { on = ($2 == t); if (on) print $3; next }
        on && /^include / { while ((getline line < $2) > 0) print line; next }
        on { print }' phonemes |
        sed -n '1p; s|^[[:space:]]*import_phoneme[[:space:]]*\([^/[:space:]]*\)/.*|\1|p')"
    done
    todo="$next"
  done
  echo "$keep "
}

build_espeak_ng() {
  ESPEAK_SRC="$(srcdir espeak-ng)"
  patch -p1 -s -d "$ESPEAK_SRC" <"$HERE/espeak-ng-mingw.patch"
  (cd "$ESPEAK_SRC" && run ./autogen.sh >"$WORK/espeak-ng.autogen.log" 2>&1)
  # The Makefile finds its headers relative to the source tree: each build gets a copy.
  features="--without-pcaudiolib --without-sonic --without-async --without-klatt --without-speechplayer
    --without-mbrola --without-extdict-ru --without-extdict-cmn --without-extdict-yue"
  cp -a "$ESPEAK_SRC" "$WORK/espeak-ng-native"
  cd "$WORK/espeak-ng-native"
  # shellcheck disable=SC2086
  run env CC=gcc CXX=g++ AR=ar RANLIB=ranlib STRIP=strip ./configure $features >configure.log 2>&1
  run env CC=gcc make -j"$JOBS" src/espeak-ng >make.log 2>&1
  # The master file cut to the Czech voice's tables: what stands before the first
  # table (the stress marks) and those tables.
  (cd phsource && tables="$(czech_phoneme_tables)" &&
    awk -v keep="$tables" '/^phonemetable / { on = index(keep, " " $2 " ") > 0; seen = 1 } !seen || on' \
      phonemes >phonemes.czech && mv phonemes.czech phonemes)
  run make espeak-ng-data/phondata cs >data.log 2>&1
  cp -a "$ESPEAK_SRC" "$WORK/espeak-ng"
  cd "$WORK/espeak-ng"
  # shellcheck disable=SC2086
  run ./configure --host=$HOST --prefix="$PREFIX" $features --enable-shared --disable-static >configure.log 2>&1
  run make -j"$JOBS" src/libespeak-ng.la >make.log 2>&1
  run make install-libLTLIBRARIES install-espeak_includeHEADERS install-espeak_ng_includeHEADERS \
    install-pkgconfigDATA >install.log 2>&1
  data="$PREFIX/share/espeak-ng-data"
  mkdir -p "$data"
  for f in phondata phonindex phontab intonations cs_dict; do
    cp "$WORK/espeak-ng-native/espeak-ng-data/$f" "$data/"
  done
  cp -r "$WORK/espeak-ng-native/espeak-ng-data/lang" "$data/"
  mkdir -p "$PREFIX/licenses"
  cp "$ESPEAK_SRC/COPYING" "$PREFIX/licenses/GPL-3.txt"  # the licence of the zip as a whole
  cp "$ESPEAK_SRC/debian/copyright" "$PREFIX/licenses/espeak-ng.txt"
}

log "espeak-ng"
build_espeak_ng

# Licences of everything that can be shipped.
mkdir -p "$PREFIX/licenses"
cp "$TCL_SRC/license.terms" "$PREFIX/licenses/tcl.txt"
cp "$TK_SRC/license.terms" "$PREFIX/licenses/tk.txt"
cp "$(srcdir curl)/COPYING" "$PREFIX/licenses/curl.txt"
cp "$(srcdir libxml2)/Copyright" "$PREFIX/licenses/libxml2.txt"
cp "$HUN_SRC/COPYING.LESSER" "$PREFIX/licenses/hunspell-LGPL.txt"
cp "$HUN_SRC/COPYING.MPL" "$PREFIX/licenses/hunspell-MPL.txt"
cp "$ICU_SRC/../LICENSE" "$PREFIX/licenses/icu.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$PREFIX/licenses/nlohmann-json.txt"
printf 'SQLite is in the public domain: https://www.sqlite.org/copyright.html\n' > "$PREFIX/licenses/sqlite.txt"
echo "$versions nlohmann-json3-dev=$JSON_VERSION" > "$PREFIX/versions.txt"
touch "$PREFIX/.complete"
rm -rf "$WORK"
log "done"
echo "$PREFIX"
