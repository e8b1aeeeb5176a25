// What the user reads when a lookup or a candidate pick fails: the one place where
// a failure becomes Japanese text.
//
// A failed request gives a short sentence that says what happened and what the
// user can do, followed by the client's own detail in brackets; a status failure's
// detail names the status code, the reason phrase and the URL. The text is one line,
// shown after the error dialog's fixed prefix.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "reader/http_request.h"

namespace app {

// The sentence for a kind of request failure, without the detail.
std::string_view failure_sentence(reader::FetchFailure kind);

// The description of any failure that ends a lookup or a pick.
std::string failure_text(const std::exception& failure);

// The start-up dialog's description of a failed start-up check or client set-up: a
// reader::FetchError is the HTTP client's, any other failure the HTML parser's.
std::string startup_failure_text(const std::exception& failure);

}  // namespace app
