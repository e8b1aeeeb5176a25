// The reader's HTTPS client: one libcurl handle kept for the whole run.
//
// Each get() is one GET (plus the redirects the server asks for) with the reader's
// request rules: HTTPS only (redirects included), at most 30 redirects, certificate
// and host name verified, TLS 1.2 or newer, a limit for connecting and for each wait
// for data (never for the whole transfer), at most 8 MB of decoded body, a final
// status of 400-599 is a failure, and so is a connection that closes inside the
// response headers. Proxies follow libcurl's standard environment variables.
//
// What the client keeps between requests is only what makes the next one cheaper:
// the open connection, the TLS session, the DNS answer and the parsed CA store. It
// keeps no cookies (the cookie engine is never switched on), no credentials and no
// pages: every request asks the server. A kept connection that the server has closed
// or that has been idle too long is replaced by a new one, never reported as a
// failure. The one case where a request goes out twice: a kept connection idle for
// at least two seconds that dies before any byte of the answer (the server closed it
// for idleness while the request was on its way) gets the request again on one new
// connection; a connection used more recently that dies fails the request. The request headers are libcurl's, plus a User-Agent naming the program
// and an Accept-Encoding of gzip and deflate (decoded here).
//
// Not thread-safe: one client serves one thread (the window's).
#pragma once

#include <cstdint>
#include <memory>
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

struct RequestOptions {
  long connect_timeout_s = 20;  // establishing the connection
  long data_timeout_s = 20;     // each wait for data from the server
  long max_redirects = 30;
  std::string ca_file;          // tests only: trust this CA bundle instead of the system's
};

// The largest body kept, counted after decoding; a larger one fails as kTooLarge.
// Real pages are about 100 KB.
inline constexpr std::size_t kMaxBodyBytes = 8u * 1024 * 1024;

// "czech-tables/<version>", sent with every request.
extern const char kUserAgent[];

struct HttpResponse {
  long status = 0;
  std::string effective_url;
  std::string content_type;  // the final response's Content-Type header, may be empty
  std::string body;          // decoded bytes (content coding removed)
};

class HttpClient {
 public:
  // Sets the handle up; throws FetchError (kClientSetup) when libcurl refuses.
  explicit HttpClient(RequestOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Performs one GET; throws FetchError on any failure. An exception raised inside
  // the client's own callbacks (std::bad_alloc) ends the transfer and is rethrown
  // here as it was.
  HttpResponse get(const std::string& url);

  const RequestOptions& options() const { return options_; }

 private:
  struct Handle;
  RequestOptions options_;
  std::unique_ptr<Handle> handle_;
};

// The start-up check: libcurl is usable with HTTPS. Throws FetchError (kClientSetup)
// with an English detail when it is not.
void check_http_client();

}  // namespace reader
