#!/bin/sh
# Builds the seed corpora of the fuzz targets from the test fixtures.
#   fuzz/make-corpora.sh <out-dir>
# makes <out-dir>/fuzz_page_read, fuzz_cell_text, fuzz_href_query, fuzz_dictd,
# fuzz_meaning_table and fuzz_anki_answer. Seeds are
# named after their fixture, so running it again replaces them and leaves the
# inputs a fuzzer has added alone.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
data="$here/../tests/data"
out="$1"
mkdir -p "$out/fuzz_page_read" "$out/fuzz_cell_text" "$out/fuzz_href_query" "$out/fuzz_dictd" \
  "$out/fuzz_meaning_table" "$out/fuzz_anki_answer"

# The meaning table: a small one in the layout of src/meaning/table_format.h (two
# Czech words, their English headwords and Japanese words), and JMdict's entries
# as they are.
python3 - "$out/fuzz_meaning_table" <<'PY'
import struct, sys
def text(s):
    b = s.encode()
    return bytes([len(b)]) + b
english, offsets = b"", {}
for word, translations, counts, japanese in [
        ("brook", 3, (20, 0, 0, 0), [("小川", 143, 1, 0)]),
        ("horse", 1, (79, 0, 0, 0), [("馬", 150, 1, 2)]),
        ("stream", 8, (79, 52, 0, 0), [("流れ", 195, 1, 0), ("川", 72, 1, 0)])]:
    record = text(word) + bytes([translations, 1]) + bytes(counts) + bytes([40, 30, len(japanese)])
    for j, strength, parts, flags in japanese:
        record += text(j) + bytes([strength, parts, flags])
    offsets[word] = len(english)
    english += struct.pack("<H", len(record)) + record
def ref(word, position, parts, flags, shared):
    return struct.pack("<IBBBB", offsets[word], position, parts, flags, shared)
czech = text("kůň") + bytes([1]) + ref("horse", 0, 1, 0, 0)
czech += text("potok") + bytes([2]) + ref("brook", 2, 1, 0, 1) + ref("stream", 0, 0, 0, 1)
key = "kůň".encode().ljust(12, b"\0")
header_size, top = 40, key + struct.pack("<I", 0)
size = header_size + len(top) + len(czech) + len(english)
header = b"CZTMEAN\x1a" + struct.pack("<IIIIIIII", 3, size, header_size, 1,
    header_size + len(top), len(czech), header_size + len(top) + len(czech), len(english))
open(sys.argv[1] + "/small-table", "wb").write(header + top + czech + english)
PY
if [ -r /usr/share/dictd/freedict-jpn-eng.dict.dz ]; then
  python3 - /usr/share/dictd/freedict-jpn-eng "$out/fuzz_meaning_table" <<'PY'
import gzip, sys
B = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
def dec(s):
    v = 0
    for c in s:
        v = v * 64 + B.index(c)
    return v
text = gzip.open(sys.argv[1] + ".dict.dz").read()
for n, line in enumerate(list(open(sys.argv[1] + ".index", encoding="utf-8"))[5000:5040]):
    head, off, length = line.rstrip("\n").split("\t")
    open("%s/jmdict-%02d" % (sys.argv[2], n), "wb").write(text[dec(off):dec(off) + dec(length)])
PY
fi

# Dictionaries: the first entries of each installed FreeDict dictionary, as an index
# and a dictzip file of 64-byte chunks (dictzip's layout, made with Python's zlib).
for d in freedict-eng-ces freedict-eng-jpn; do
  [ -r "/usr/share/dictd/$d.dict.dz" ] || continue
  python3 - "/usr/share/dictd/$d" "$out/fuzz_dictd/$d" <<'PY'
import gzip, struct, sys, zlib
B = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
def num(n):
    s = ""
    while True:
        s = B[n % 64] + s
        n //= 64
        if n == 0:
            return s
def dec(s):
    v = 0
    for c in s:
        v = v * 64 + B.index(c)
    return v
src, dst = sys.argv[1], sys.argv[2]
text = gzip.open(src + ".dict.dz").read()
index, body = "", b""
for line in list(open(src + ".index", encoding="utf-8"))[6:40]:
    head, off, length = line.rstrip("\n").split("\t")
    entry = text[dec(off):dec(off) + dec(length)]
    index += "%s\t%s\t%s\n" % (head, num(len(body)), num(len(entry)))
    body += entry
co = zlib.compressobj(9, zlib.DEFLATED, -15)
chunks = []
for at in range(0, len(body), 64):
    last = at + 64 >= len(body)
    chunks.append(co.compress(body[at:at + 64]) + co.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH))
ra = b"RA" + struct.pack("<HHHH", 6 + 2 * len(chunks), 1, 64, len(chunks)) + b"".join(struct.pack("<H", len(c)) for c in chunks)
dz = b"\x1f\x8b\x08\x04\0\0\0\0\x02\x03" + struct.pack("<H", len(ra)) + ra + b"".join(chunks)
dz += struct.pack("<II", zlib.crc32(body), len(body) & 0xFFFFFFFF)
open(dst, "wb").write(index.encode() + b"\0" + dz)
PY
done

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

# AnkiConnect conversations, each answer ended by 0x1e: a reversed type found; a
# type without its reverse; the add-on's error; a version too old.
ok() { printf '{"result": %s, "error": null}\036' "$@"; }
{ ok 6 '["Cloze", "Basic", "Basic (and reversed card)"]' '["Front", "Back"]' \
    '{"Card 1": {}}' '["Front", "Back"]' '{"Card 1": {}, "Card 2": {}}' 1519323742721 \
    '[true, false]' '[1496198395708]'; } >"$out/fuzz_anki_answer/reversed"
{ ok 6 '["Basic"]' '["Front", "Back"]' '{"Card 1": {}}' null '[true, true, true, true]' \
    '[1, 2, null, 4]'; } >"$out/fuzz_anki_answer/one-way"
{ ok 6; printf '{"result": null, "error": "model was not found: Basic"}\036'; } \
  >"$out/fuzz_anki_answer/error"
ok 5 >"$out/fuzz_anki_answer/old"
