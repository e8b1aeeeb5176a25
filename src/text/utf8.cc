#include "text/utf8.h"

namespace text {

bool is_valid_utf8(std::string_view s) {
  return for_each_code_point(s, [](UChar32 c, size_t, size_t) { return c >= 0; });
}

bool repair_utf8(std::string_view s, std::string& out, NulBytes nul) {
  const bool keep_nul = nul == NulBytes::kKeep;
  auto needs_replacement = [keep_nul](UChar32 c) { return c < 0 || (c == 0 && !keep_nul); };

  size_t clean_prefix = s.size();
  for_each_code_point(s, [&](UChar32 c, size_t begin, size_t) {
    if (!needs_replacement(c)) return true;
    clean_prefix = begin;
    return false;
  });
  if (clean_prefix == s.size()) return false;

  out.clear();
  out.reserve(s.size() + 16);
  out.append(s.substr(0, clean_prefix));
  for_each_code_point(s.substr(clean_prefix), [&](UChar32 c, size_t begin, size_t end) {
    if (needs_replacement(c)) {
      out.append(kReplacementCharacter);
    } else {
      out.append(s.substr(clean_prefix + begin, end - begin));
    }
    return true;
  });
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

}  // namespace text
