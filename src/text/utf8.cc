#include "text/utf8.h"

#include <cstring>

namespace text {
namespace {

// Offset of the first character at or after `from` that repair replaces (an
// ill-formed subpart, or with kNulIsBad a NUL byte), with its length in
// `bad_length`; s.size() when there is none. Every page passes here twice on its
// way in (a fifth of a page read when it went byte by byte), so runs of ASCII are
// passed eight bytes at a time; ICU decides on the rest.
template <bool kNulIsBad>
size_t next_unclean(std::string_view s, size_t from, size_t* bad_length) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  const size_t n = s.size();
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (size_t i = from; i < n;) {
    // Eight bytes at a time while they are all clean ASCII: no high bit set and,
    // with kNulIsBad, no byte zero (the usual has-zero-byte test).
    for (uint64_t word; i + 8 <= n; i += 8) {
      std::memcpy(&word, bytes + i, 8);
      uint64_t stop = word & kHighBits;
      if constexpr (kNulIsBad) stop |= (word - kOnes) & ~word & kHighBits;
      if (stop != 0) break;
    }
    if (i >= n) break;
    const uint8_t b = bytes[i];
    if (kNulIsBad ? static_cast<uint8_t>(b - 1) < 0x7F : b < 0x80) {
      ++i;
      continue;
    }
    if (b == 0) {
      *bad_length = 1;
      return i;
    }
    // A sequence is at most 4 bytes long, so a window of 4 decides it (and keeps
    // ICU's 32-bit offsets small whatever the length of `s`).
    const auto window = static_cast<int32_t>(std::min<size_t>(n - i, 4));
    int32_t length = 0;
    UChar32 c;
    U8_NEXT(bytes + i, length, window, c);
    if (c < 0) {
      *bad_length = static_cast<size_t>(length);
      return i;
    }
    i += static_cast<size_t>(length);
  }
  *bad_length = 0;
  return n;
}

size_t next_unclean(std::string_view s, size_t from, bool nul_is_bad, size_t* bad_length) {
  return nul_is_bad ? next_unclean<true>(s, from, bad_length)
                    : next_unclean<false>(s, from, bad_length);
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
  size_t bad_length;
  return next_unclean(s, 0, /*nul_is_bad=*/false, &bad_length) == s.size();
}

bool repair_utf8(std::string_view s, std::string& out, NulBytes nul) {
  const bool nul_is_bad = nul == NulBytes::kReplace;
  size_t bad_length;
  size_t bad = next_unclean(s, 0, nul_is_bad, &bad_length);
  if (bad == s.size()) return false;

  out.clear();
  out.reserve(s.size() + 16);
  size_t done = 0;
  while (bad < s.size()) {
    out.append(s.substr(done, bad - done));
    out.append(kReplacementCharacter);
    done = bad + bad_length;
    bad = next_unclean(s, done, nul_is_bad, &bad_length);
  }
  out.append(s.substr(done));
  return true;
}

std::string repaired_utf8(std::string_view s) {
  std::string out;
  if (!repair_utf8(s, out)) out.assign(s);
  return out;
}

size_t char_count(std::string_view s) {
  size_t count = 0;
  for_each_code_point(s, [&count](UChar32, size_t, size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string_view first_chars(std::string_view s, size_t n) {
  size_t count = 0;
  size_t cut = s.size();
  for_each_code_point(s, [&](UChar32, size_t begin, size_t) {
    if (count == n) {
      cut = begin;
      return false;
    }
    ++count;
    return true;
  });
  return s.substr(0, cut);
}

std::u32string to_utf32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for_each_code_point(s, [&out](UChar32 c, size_t, size_t) {
    out += c < 0 ? kReplacementCodePoint : static_cast<char32_t>(c);
    return true;
  });
  return out;
}

std::string to_utf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c > 0x10FFFF || U_IS_SURROGATE(c)) c = kReplacementCodePoint;
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, c);
    out.append(bytes, static_cast<size_t>(length));
  }
  return out;
}

}  // namespace text
