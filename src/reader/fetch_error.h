// How a request fails: a kind that the app turns into its own words, and a one-line
// detail, with a code when the reader wrote the detail itself; the rule by which a
// detail quotes outside text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace reader {

// What went wrong with a request. The reader only classifies; the app decides
// what the user is told.
enum class FetchFailure {
  kClientSetup,        // libcurl refused to set up the request
  kNameNotResolved,    // the host (or the proxy) name does not resolve
  kConnectionRefused,  // nothing listens at the address
  kUnreachable,        // no route, network down, or another connect failure
  kTimeLimit,          // connecting, or a wait for data, took longer than the limit
  kTls,                // the TLS handshake failed (protocol, version, cipher)
  kCertificate,        // the server's certificate did not verify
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

// The details the reader writes itself, each naming at most one number; the app
// says them in its own words by the code, never by reading the English text.
enum class DetailCode {
  kNone,                // the detail is the client's or the server's own text
  kNoDataFor,           // no data from the server for `number` s
  kClosedBeforeAnswer,  // the connection closed before any answer
  kClosedInHeaders,     // the connection closed inside the response headers
  kNoCloseNotify,       // the connection closed without TLS close_notify inside the body
  kBodyLargerThan,      // the response body passed `number` MB
  kNestedDeeperThan,    // more than `number` elements nested in one another
  kMoreItemsThan,       // more than `number` nodes and attributes in the page
  kMoreTextThan,        // more than `number` MB of text and attributes in the page
  kCrowdedTag,          // a tag with more than `number` attributes
};

// A detail the reader writes itself: its code and the number it names (0 for none).
struct OwnDetail {
  DetailCode code = DetailCode::kNone;
  long number = 0;
};

// The English text of an own detail ("no data from the server for 20 s"), for
// detail() and logs.
std::string detail_text(OwnDetail own);

// A failed request: its kind, and the client's own one-line detail (ASCII, may
// quote server text with control characters and non-ASCII bytes replaced). A status
// failure also carries the status code, the reason phrase and the URL; its detail
// names all three. what() is "<kind>: <detail>", for logs and tests.
class FetchError : public std::runtime_error {
 public:
  FetchError(FetchFailure kind, std::string detail, long status = 0, std::string reason = {},
             std::string url = {});
  // A failure the reader names itself; detail() is detail_text(own).
  FetchError(FetchFailure kind, OwnDetail own, std::string url = {});

  FetchFailure kind() const { return kind_; }
  const std::string& detail() const { return detail_; }
  long status() const { return status_; }
  const std::string& reason() const { return reason_; }
  const std::string& url() const { return url_; }
  // The detail's code when the reader wrote it; DetailCode::kNone otherwise.
  const OwnDetail& own_detail() const { return own_; }

 private:
  FetchFailure kind_;
  std::string detail_;
  OwnDetail own_;
  long status_;
  std::string reason_;
  std::string url_;
};

// Outside text (a server's reason phrase, libcurl's message, a URL) as a detail may
// quote it: put on one line (text::one_line), each byte outside ASCII as '?' (it may
// be in any encoding), trimmed.
std::string detail_line(std::string_view text);

// `detail` cut to at most `max_bytes` (at least 3), "..." marking the cut.
std::string cut_detail(std::string detail, size_t max_bytes);

// A stable English name of the kind ("time limit"), for what() and test output.
std::string_view failure_name(FetchFailure kind);

// Whether a failure means the site could not be reached at all (no name, no
// connection, no TLS session, no answer in time), as when the computer is offline;
// an answer from the site (an error status, an odd page) is not.
bool site_unreachable(FetchFailure kind);

}  // namespace reader
