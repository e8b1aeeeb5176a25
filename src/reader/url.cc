#include "reader/url.h"

namespace reader {

namespace {

bool stays_unencoded(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

void append_encoded(std::string& out, std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (stays_unencoded(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

}  // namespace

std::string word_page_url(std::string_view base, std::string_view word) {
  std::string url;
  url.reserve(base.size() + 7 + word.size() * 3);
  url.append(base).append("?slovo=");
  append_encoded(url, word);
  return url;
}

std::string entry_page_url(std::string_view base, std::string_view id_value,
                           std::string_view query) {
  std::string url;
  url.reserve(base.size() + id_value.size() * 3 + query.size() * 3 + 24);
  url.append(base).append("?id=");
  append_encoded(url, id_value);
  url.append("&dotaz=");
  append_encoded(url, query);
  url.append("&ascii=0");
  return url;
}

}  // namespace reader
