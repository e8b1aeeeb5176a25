// Href splitting and form decoding, as the homonym candidates use them.
//
// Input: the href, a NUL byte, then a query name to look up besides "id" and
// "dotaz". Without a NUL the whole input is the href.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "reader/candidate_links.h"

using czt_fuzz::require;
using czt_fuzz::valid_utf8;

namespace {

void check_value(const std::optional<std::string>& value) {
  if (value) require(valid_utf8(*value), "form values are UTF-8");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [href, name, found] = czt_fuzz::split_at(input, '\0');
  (void)found;

  if (const std::optional<std::string> query = reader::href_query(href)) {
    require(query->find_first_of("\t\r\n#") == std::string::npos,
            "no tab, line break or fragment in a query");
    std::string stripped;
    for (char c : href) {
      if (c != '\t' && c != '\r' && c != '\n') stripped += c;
    }
    require(stripped.find(*query) != std::string::npos, "the query is part of the href");
    check_value(reader::form_value(*query, "id"));
    check_value(reader::form_value(*query, "dotaz"));
    check_value(reader::form_value(*query, name));
  }
  // The decoder on its own, with the raw bytes as a query.
  check_value(reader::form_value(href, name));
  return 0;
}
