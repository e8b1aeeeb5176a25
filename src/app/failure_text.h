// What the user reads when a lookup or a candidate pick fails: the one place where
// a failure becomes Japanese text.
//
// A failed request gives short sentences that say what happened and what the user
// can do, each on a line of its own, then the detail on a last line that begins
// kDetailLabel: the client's own text, or a Japanese sentence for what the reader
// found itself (no data for 20 s, a page nested too deeply); a status failure's
// detail names the status code, the reason phrase and the URL. A detail longer
// than kMaxDetailChars is cut. The text follows the error dialog's fixed prefix.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "reader/http_request.h"

namespace app {

inline constexpr const char* kDetailLabel = "詳細：";
inline constexpr size_t kMaxDetailChars = 300;

// The sentences for a kind of request failure, without the detail.
std::string_view failure_sentence(reader::FetchFailure kind);

// The description of any failure that ends a lookup or a pick.
std::string failure_text(const std::exception& failure);

// The start-up dialog's description of a failed start-up check or client set-up: a
// reader::FetchError is the HTTP client's, any other failure the HTML parser's.
std::string startup_failure_text(const std::exception& failure);

}  // namespace app
