// UTF-8 checking, repair and iteration, on ICU's UTF-8 macros.
//
// Every layer reads and writes UTF-8 through these few functions, so there is one
// answer to "what is a character" and "what happens to bytes that are not UTF-8":
// an ill-formed sequence is split into maximal subparts as ICU's U8_NEXT finds
// them (the W3C/WHATWG practice), and each subpart counts as one character and is
// replaced by one U+FFFD.
//
// Offsets are byte offsets into the string given. Inputs of any size are handled
// (ICU's offsets are 32-bit; longer strings are walked in slices).
#pragma once

#include <unicode/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace text {

// U+FFFD REPLACEMENT CHARACTER, as a code point and in UTF-8.
inline constexpr char32_t kReplacementCodePoint = 0xFFFD;
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Calls f(c, begin, end) for each character of `s` in order, where [begin, end) are
// its bytes and c its code point, or a negative value for an ill-formed subpart.
// Stops as soon as f returns false; returns true when it reached the end.
template <typename F>
bool for_each_code_point(std::string_view s, F&& f);

namespace detail {

// for_each_code_point over slices of at most `slice` bytes (at least 4), each
// ending on a sequence boundary; the result does not depend on `slice`.
template <typename F>
bool for_each_code_point_in_slices(std::string_view s, size_t slice, F&& f) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.data());
  size_t base = 0;
  while (base < s.size()) {
    const auto length = static_cast<int32_t>(std::min(s.size() - base, slice));
    const bool last_slice = base + static_cast<size_t>(length) == s.size();
    int32_t i = 0;
    while (i < length) {
      const int32_t start = i;
      UChar32 c;
      U8_NEXT(bytes + base, i, length, c);
      // A sequence cut by the slice end is read again, whole, in the next slice.
      if (c < 0 && i == length && !last_slice && start > 0) {
        i = start;
        break;
      }
      if (!f(c, base + static_cast<size_t>(start), base + static_cast<size_t>(i))) return false;
    }
    base += static_cast<size_t>(i);
  }
  return true;
}

}  // namespace detail

template <typename F>
bool for_each_code_point(std::string_view s, F&& f) {
  // ICU's offsets are int32_t: longer strings go in slices of 1 GiB.
  return detail::for_each_code_point_in_slices(s, size_t{1} << 30, std::forward<F>(f));
}

// True when `s` is well-formed UTF-8 (surrogates and overlong forms are not).
bool is_valid_utf8(std::string_view s);

// What repair does with NUL bytes (well-formed UTF-8, but the end of the input for
// C-string consumers such as libxml2).
enum class NulBytes { kKeep, kReplace };

// When `s` holds ill-formed sequences (or, with NulBytes::kReplace, NUL bytes),
// writes it to `out` with each of them as one U+FFFD and returns true; otherwise
// returns false and leaves `out` untouched, so a clean input costs no copy.
bool repair_utf8(std::string_view s, std::string& out, NulBytes nul = NulBytes::kKeep);

// `s` with each ill-formed subpart as one U+FFFD.
std::string repaired_utf8(std::string_view s);

// Number of characters (an ill-formed subpart counts once, like its U+FFFD).
size_t char_count(std::string_view s);

// The first `n` characters of `s` (all of it when it is shorter).
std::string_view first_chars(std::string_view s, size_t n);

// `s` as code points, each ill-formed subpart as U+FFFD.
std::u32string to_utf32(std::string_view s);

// `s` in UTF-8; a value that is no Unicode scalar value (a surrogate, or past
// U+10FFFF) is written as U+FFFD.
std::string to_utf8(std::u32string_view s);

}  // namespace text
