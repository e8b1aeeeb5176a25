// One HTTPS GET over libcurl, with the reader's request rules.
//
// Default client headers, no cookies kept, HTTP/1.1, HTTPS only (redirects included),
// redirects followed (at most 30), certificate and host name verified, a limit for
// connecting and for each wait for data (not the whole transfer), a body of at most
// 64 MB. A final status of 400-599 is a failure, and so is a connection that closes
// inside the response headers. Proxies follow libcurl's standard environment variables.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace reader {

// A failed request. what() is a one-line description meant for the user: a short
// Japanese sentence followed by the client's own detail; a status failure names the
// status code, the reason phrase and the URL.
class FetchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RequestOptions {
  long connect_timeout_s = 20;  // establishing the connection
  long data_timeout_s = 20;     // each wait for data from the server
  long max_redirects = 30;
  std::string ca_file;          // tests only: trust this CA bundle instead of the system's
};

struct HttpResponse {
  long status = 0;
  std::string effective_url;
  std::string content_type;  // the final response's Content-Type header, may be empty
  std::string body;          // raw bytes
};

// Performs the GET; throws FetchError on any failure.
HttpResponse http_get(const std::string& url, const RequestOptions& options);

// True when libcurl is usable with HTTPS (start-up check); otherwise fills `why`.
bool http_client_ready(std::string* why);

}  // namespace reader
