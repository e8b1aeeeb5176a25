#include "reader/fetch_error.h"

#include "text/one_line.h"
#include "text/white_space.h"

namespace reader {

FetchError::FetchError(FetchFailure kind, std::string detail, long status, std::string reason,
                       std::string url)
    : std::runtime_error(std::string(failure_name(kind)) + ": " + detail),
      kind_(kind),
      detail_(std::move(detail)),
      status_(status),
      reason_(std::move(reason)),
      url_(std::move(url)) {}

FetchError::FetchError(FetchFailure kind, OwnDetail own, std::string url)
    : FetchError(kind, detail_text(own), 0, {}, std::move(url)) {
  own_ = own;
}

std::string detail_text(OwnDetail own) {
  const std::string n = std::to_string(own.number);
  switch (own.code) {
    case DetailCode::kNone:
      return {};
    case DetailCode::kNoDataFor:
      return "no data from the server for " + n + " s";
    case DetailCode::kClosedBeforeAnswer:
      return "the connection closed before any answer";
    case DetailCode::kClosedInHeaders:
      return "connection closed inside the response headers";
    case DetailCode::kNoCloseNotify:
      return "the connection closed without TLS close_notify inside the body";
    case DetailCode::kBodyLargerThan:
      return "response body larger than " + n + " MB";
    case DetailCode::kNestedDeeperThan:
      return "more than " + n + " elements nested in one another";
    case DetailCode::kMoreItemsThan:
      return "more than " + n + " nodes and attributes";
    case DetailCode::kMoreTextThan:
      return "more than " + n + " MB of text and attributes";
    case DetailCode::kCrowdedTag:
      return "a tag with more than " + n + " attributes";
  }
  return {};
}

std::string detail_line(std::string_view text) {
  std::string out = text::one_line(text);
  for (char& ch : out)
    if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
  return std::string(text::trim_ascii_white_space(out));
}

std::string cut_detail(std::string detail, size_t max_bytes) {
  if (detail.size() > max_bytes) detail = detail.substr(0, max_bytes - 3) + "...";
  return detail;
}

std::string_view failure_name(FetchFailure kind) {
  switch (kind) {
    case FetchFailure::kClientSetup:
      return "client setup";
    case FetchFailure::kNameNotResolved:
      return "name not resolved";
    case FetchFailure::kConnectionRefused:
      return "connection refused";
    case FetchFailure::kUnreachable:
      return "unreachable";
    case FetchFailure::kTimeLimit:
      return "time limit";
    case FetchFailure::kTls:
      return "TLS";
    case FetchFailure::kCertificate:
      return "certificate";
    case FetchFailure::kTooManyRedirects:
      return "too many redirects";
    case FetchFailure::kRedirectRefused:
      return "redirect refused";
    case FetchFailure::kHttpClientError:
      return "HTTP 4xx";
    case FetchFailure::kHttpServerError:
      return "HTTP 5xx";
    case FetchFailure::kBrokenConnection:
      return "broken connection";
    case FetchFailure::kTooLarge:
      return "too large";
    case FetchFailure::kTooDeep:
      return "too deep";
    case FetchFailure::kBadContentEncoding:
      return "bad content encoding";
    case FetchFailure::kNotHttp:
      return "not HTTP";
    case FetchFailure::kOther:
      return "other";
  }
  return "other";
}

bool site_unreachable(FetchFailure kind) {
  using F = FetchFailure;
  switch (kind) {
    case F::kNameNotResolved:
    case F::kConnectionRefused:
    case F::kUnreachable:
    case F::kTimeLimit:
    case F::kTls:
    case F::kCertificate:
    case F::kBrokenConnection:
      return true;
    default:
      return false;
  }
}

}  // namespace reader
