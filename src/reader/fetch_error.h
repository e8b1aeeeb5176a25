// How a request fails: a kind that the app turns into its own words, and the
// client's one-line detail.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace reader {

// What went wrong with a request. The reader only classifies; the app decides
// what the user is told.
enum class FetchFailure {
  kClientSetup,         // libcurl refused to set up the request
  kNameNotResolved,     // the host (or the proxy) name does not resolve
  kConnectionRefused,   // nothing listens at the address
  kUnreachable,         // no route, network down, or another connect failure
  kTimeLimit,           // connecting, or a wait for data, took longer than the limit
  kTls,                 // the TLS handshake failed (protocol, version, cipher)
  kCertificate,         // the server's certificate did not verify
  kTooManyRedirects,
  kRedirectRefused,     // a redirect to a URL that is not HTTPS
  kHttpClientError,     // final status 400-499
  kHttpServerError,     // final status 500-599
  kBrokenConnection,    // the connection closed or broke inside the response
  kTooLarge,            // the decoded body, or the page parsed from it, passed a cap
  kTooDeep,             // the page nests elements deeper than the reader reads
  kBadContentEncoding,  // the compressed body could not be decoded
  kNotHttp,             // the server's answer is not HTTP
  kOther,
};

// A failed request: its kind, and the client's own one-line detail (ASCII, may
// quote server text with control characters and non-ASCII bytes replaced). A status
// failure also carries the status code, the reason phrase and the URL; its detail
// names all three. what() is "<kind>: <detail>", for logs and tests.
class FetchError : public std::runtime_error {
 public:
  FetchError(FetchFailure kind, std::string detail, long status = 0, std::string reason = {},
             std::string url = {});

  FetchFailure kind() const { return kind_; }
  const std::string& detail() const { return detail_; }
  long status() const { return status_; }
  const std::string& reason() const { return reason_; }
  const std::string& url() const { return url_; }

 private:
  FetchFailure kind_;
  std::string detail_;
  long status_;
  std::string reason_;
  std::string url_;
};

// A stable English name of the kind ("time limit"), for what() and test output.
std::string_view failure_name(FetchFailure kind);

}  // namespace reader
