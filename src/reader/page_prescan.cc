#include "reader/page_prescan.h"

#include "text/ascii.h"

namespace reader {
namespace {

using text::ascii_lower;
using text::equals_ascii_ci;
using text::is_ascii_letter;

bool is_markup_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Position of the first `needle` (ASCII, lower case) at or after `from`, compared
// without regard to case; npos when there is none.
size_t find_ascii_ci(std::string_view s, std::string_view needle, size_t from) {
  while (true) {
    from = s.find('<', from);
    if (from == std::string_view::npos || s.size() - from < needle.size())
      return std::string_view::npos;
    size_t k = 0;
    while (k < needle.size() && ascii_lower(s[from + k]) == needle[k]) ++k;
    if (k == needle.size()) return from;
    ++from;
  }
}

}  // namespace

bool has_crowded_start_tag(std::string_view html, size_t max_attributes) {
  const size_t n = html.size();
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string_view::npos) {
    ++i;
    if (i + 3 <= n && html[i] == '!' && html[i + 1] == '-' && html[i + 2] == '-') {
      const size_t end = html.find("-->", i + 3);
      if (end != std::string_view::npos) i = end + 3;
      continue;
    }
    if (i >= n || !is_ascii_letter(html[i])) continue;
    const size_t name_start = i;
    while (i < n && !is_markup_space(html[i]) && html[i] != '>' && html[i] != '/') ++i;
    const std::string_view name = html.substr(name_start, i - name_start);
    auto ends_tag = [&](size_t k) {
      return html[k] == '>' || (html[k] == '/' && k + 1 < n && html[k + 1] == '>');
    };
    size_t attributes = 0;
    while (i < n) {
      while (i < n && is_markup_space(html[i])) ++i;
      if (i >= n || ends_tag(i)) break;
      if (++attributes > max_attributes) return true;
      while (i < n && !is_markup_space(html[i]) && html[i] != '=' && !ends_tag(i)) ++i;
      size_t j = i;
      while (j < n && is_markup_space(html[j])) ++j;
      if (j >= n || html[j] != '=') continue;
      i = j + 1;
      while (i < n && is_markup_space(html[i])) ++i;
      if (i < n && (html[i] == '"' || html[i] == '\'')) {
        const size_t close = html.find(html[i], i + 1);
        i = close == std::string_view::npos ? i + 1 : close + 1;
      } else {
        while (i < n && !is_markup_space(html[i]) && html[i] != '>') ++i;
      }
    }
    // Script and style content is text up to the matching end tag.
    const char* raw_text_end = equals_ascii_ci(name, "script")  ? "</script"
                               : equals_ascii_ci(name, "style") ? "</style"
                                                                : nullptr;
    if (raw_text_end != nullptr) {
      const size_t end = find_ascii_ci(html, raw_text_end, i);
      if (end == std::string_view::npos) return false;
      i = end;
    }
  }
  return false;
}

}  // namespace reader
