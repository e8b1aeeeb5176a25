// The reference site's page URLs.
#pragma once

#include <string>
#include <string_view>

namespace reader {

// The reference site's root URL; every page URL appends a query to it.
inline constexpr std::string_view kBaseUrl = "https://prirucka.ujc.cas.cz/";

// Words in URLs are percent-encoded as UTF-8: ASCII letters, digits, "-", ".", "_",
// "~" and "/" stay; every other byte becomes "%XX" with upper-case hex.

// base + "?slovo=" + encoded word.
std::string word_page_url(std::string_view base, std::string_view word);

// base + "?id=" + encoded id + "&dotaz=" + encoded query + "&ascii=0". The id comes
// from a page, so it is encoded like the word: whatever it holds ("&", "#", "%26"
// decoded from the link), it stays one query value. Real ids are digits and keep
// their exact form.
std::string entry_page_url(std::string_view base, std::string_view id_value,
                           std::string_view query);

}  // namespace reader
