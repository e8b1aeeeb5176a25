// Decoding a response body by the charset of its Content-Type header (ICU).
#pragma once

#include <string>
#include <string_view>

namespace reader {

// The charset parameter of a Content-Type value ("text/html; charset=windows-1250"),
// unquoted; empty when there is none.
std::string charset_from_content_type(std::string_view content_type);

// Decodes `body` to UTF-8. An empty or unknown charset means UTF-8. Bytes that are
// invalid in the charset become U+FFFD. Never throws on any input (std::bad_alloc
// aside).
std::string decode_body(std::string_view body, std::string_view charset);

}  // namespace reader
