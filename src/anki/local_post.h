// One POST of a JSON body to a program on this computer (AnkiConnect): plain HTTP to
// 127.0.0.1 only, never through a proxy, no redirects, a limit for the whole request,
// at most 1 MB of answer. Blocking, and safe to run on a thread of its own: each call
// has its own handle. libcurl's global set-up must have run (the reader's client does
// it at start).
#pragma once

#include <string>

namespace anki {

// The answer's body; throws FetchError on any failure (a URL that is not
// http://127.0.0.1:<port>/..., no connection, the time limit, a status of 400 or more).
std::string post_local_json(const std::string& url, const std::string& body, long timeout_ms);

}  // namespace anki
