// One POST of a JSON body to a program on this computer (AnkiConnect): plain HTTP to
// the host 127.0.0.1 only (the URL parsed by libcurl's own URL parser, and the
// request sent to exactly what was checked), never through a proxy, no redirects, a
// limit for the whole request, at most 1 MB of answer. Every libcurl option is
// checked. Blocking, and safe to run on a thread of its own: each call has its own
// handle. libcurl's global set-up must have run (the reader's client does it at
// start).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace anki {

// Why a POST got no answer to read.
enum class PostFailure {
  kNotLoopback,   // the URL is not http://127.0.0.1[:port]/... (or no URL at all)
  kSetup,         // libcurl refused the handle or one of the options
  kNoConnection,  // nothing listens at the port
  kTimeLimit,     // the limit passed, connecting included
  kTooLarge,      // the answer passed 1 MB
  kHttpStatus,    // a status of 400 or more
  kOther,         // any other transfer failure
};

class PostError : public std::runtime_error {
 public:
  PostError(PostFailure kind, const std::string& detail)
      : std::runtime_error(detail), kind_(kind) {}
  PostFailure kind() const { return kind_; }

 private:
  PostFailure kind_;
};

// Whether `url` is plain HTTP to the host 127.0.0.1, with no user name or password:
// "http://127.0.0.1:8765@localhost:1/" names the host localhost, and is refused.
bool is_loopback_http_url(std::string_view url);

// The answer's body; throws PostError on any failure.
std::string post_local_json(const std::string& url, const std::string& body, long timeout_ms);

}  // namespace anki
