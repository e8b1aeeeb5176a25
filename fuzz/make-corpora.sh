#!/bin/sh
# Builds the seed corpora of the fuzz targets from the test fixtures.
#   fuzz/make-corpora.sh <out-dir>
# makes <out-dir>/fuzz_page_read, fuzz_cell_text and fuzz_href_query. Seeds are
# named after their fixture, so running it again replaces them and leaves the
# inputs a fuzzer has added alone.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../tests/data"
out="$1"
mkdir -p "$out/fuzz_page_read" "$out/fuzz_cell_text" "$out/fuzz_href_query"

for f in "$data"/*.html; do
  name="$(basename "$f" .html)"

  # Pages: as UTF-8, without a charset, in windows-1250 and under an unknown name.
  { printf 'utf-8\n'; cat "$f"; } >"$out/fuzz_page_read/$name-utf8"
  { printf '\n'; cat "$f"; } >"$out/fuzz_page_read/$name-none"
  if iconv -f utf-8 -t windows-1250 "$f" >/dev/null 2>&1; then
    { printf 'windows-1250\n'; iconv -f utf-8 -t windows-1250 "$f"; } >"$out/fuzz_page_read/$name-cp1250"
  fi
  { printf 'x-no-such-charset\n'; cat "$f"; } >"$out/fuzz_page_read/$name-unknown"

  # Cell texts: the text between the tags, each with its first word as the query,
  # at width 20 in column 0 and at width 10 in column 1.
  n=0
  sed -e 's/<[^>]*>/\n/g' "$f" | sed -e 's/&amp;/\&/g' -e '/^[[:space:]]*$/d' | sort -u |
    while IFS= read -r text; do
      n=$((n + 1))
      word="${text%% *}"
      { printf '\024\000%s\000%s' "$word" "$text"; } >"$out/fuzz_cell_text/$name-$n"
      { printf '\012\001%s\000%s' "$word" "$text"; } >"$out/fuzz_cell_text/$name-$n-narrow"
    done

  # Links: every href, with "dotaz" as the extra name.
  n=0
  grep -o 'href="[^"]*"' "$f" | sed -e 's/^href="//' -e 's/"$//' -e 's/&amp;/\&/g' |
    while IFS= read -r href; do
      n=$((n + 1))
      printf '%s\000dotaz' "$href" >"$out/fuzz_href_query/$name-$n"
    done || true
done

# Texts the rules treat specially, beyond what the fixtures hold.
printf '\024\000\000přechodník přítomný, m.' >"$out/fuzz_cell_text/extra-transgressive"
printf '\024\000dívek 2\000dívek 2' >"$out/fuzz_cell_text/extra-number"
printf '\024\000jet\000Jet, jet jet-li jet_ \360\237\230\200jet' >"$out/fuzz_cell_text/extra-astral"
printf 'https://[::1]:8080/?id=1&dotaz=a+b%%C5%%BE#x?id=2\000id' >"$out/fuzz_href_query/extra-ipv6"
printf '//a[b/?id=1\000id' >"$out/fuzz_href_query/extra-bracket"
