// The standard reason phrase of an HTTP status code, as the IANA HTTP Status Code
// Registry (HTTP semantics) names it: "Not Found" for 404. HTTP/2 sends no reason
// phrase, so a status failure under HTTP/2 names the code with this one.
#pragma once

#include <string_view>

namespace reader {

// The registered phrase of `status`; "" for a code the registry does not name
// (418, 499, 599, ...).
std::string_view standard_reason(long status);

}  // namespace reader
