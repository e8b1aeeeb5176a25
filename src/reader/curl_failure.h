// How a transfer of the HTTP client that libcurl ended in failure becomes a FetchError:
// libcurl's result code, with the system's errno and what the client's own callbacks
// saw (reader/transfer_callbacks.h), mapped to a failure kind and a one-line detail;
// and the failure of a final status of 400-599.
//
// What a caller may rely on: an abort of the client's own (the wait for data, the body
// cap, a refused resend, too many interim answers) gets its own kind and detail, never
// libcurl's "callback aborted"; any other detail is libcurl's message, as detail_line()
// puts it, at most kMaxDetailChars.
#pragma once

#include <curl/curl.h>

#include <string>

#include "reader/fetch_error.h"
#include "reader/http_options.h"
#include "reader/transfer_callbacks.h"

namespace reader {

// The kind of the failure of a transfer that libcurl ended with `rc` (os_errno is
// CURLINFO_OS_ERRNO: a refused connection is told from other connect failures by it).
FetchFailure failure_kind(CURLcode rc, long os_errno, const Transfer& t);

// The failure of that transfer: its kind and detail together. `errbuf` is the
// handle's CURLOPT_ERRORBUFFER ("" when libcurl wrote nothing there).
FetchError transfer_failure(CURLcode rc, long os_errno, const Transfer& t, const char* errbuf,
                            const RequestOptions& options, std::string url);

// The failure of a final status of 400-599 with its reason phrase. Under HTTP/2 no
// reason phrase is sent: the code's standard one stands in for it.
FetchError status_failure(long status, std::string reason, bool http2, std::string url);

}  // namespace reader
