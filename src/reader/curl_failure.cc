#include "reader/curl_failure.h"

#include <cerrno>
#include <optional>

#include "reader/status_reason.h"

namespace reader {

FetchFailure failure_kind(CURLcode rc, long os_errno, const Transfer& t) {
  if (t.idle_timeout) return FetchFailure::kTimeLimit;
  if (t.resend_refused) return FetchFailure::kBrokenConnection;
  if (t.too_many_interim) return FetchFailure::kNotHttp;
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
      return FetchFailure::kTimeLimit;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FetchFailure::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return os_errno == ECONNREFUSED ? FetchFailure::kConnectionRefused
                                      : FetchFailure::kUnreachable;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:         // the HTTP/2 connection broke
    case CURLE_HTTP2_STREAM:  // the stream was reset or closed before its end
      return FetchFailure::kBrokenConnection;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
      return FetchFailure::kCertificate;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return FetchFailure::kTls;
    // Redirects are followed by get(), one transfer per hop, so libcurl's redirect
    // codes never come; this one is an answer that is not HTTP ("HTTP/0.9").
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
      return FetchFailure::kNotHttp;
    case CURLE_FILESIZE_EXCEEDED:
      return FetchFailure::kTooLarge;
    case CURLE_WRITE_ERROR:
      return t.too_large ? FetchFailure::kTooLarge : FetchFailure::kOther;
    case CURLE_BAD_CONTENT_ENCODING:
      return FetchFailure::kBadContentEncoding;
    default:
      return FetchFailure::kOther;
  }
}

// The client's own aborts get its own detail; libcurl's would only say that a callback
// stopped the transfer or that writing failed.
FetchError transfer_failure(CURLcode rc, long os_errno, const Transfer& t, const char* errbuf,
                            const RequestOptions& options, std::string url) {
  std::optional<OwnDetail> own;
  if (t.idle_timeout) {
    own = OwnDetail{DetailCode::kNoDataFor, options.data_timeout_s};
  } else if (t.resend_refused) {
    own = OwnDetail{DetailCode::kClosedBeforeAnswer};
  } else if (t.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
    own = OwnDetail{DetailCode::kBodyLargerThan, static_cast<long>(kMaxBodyBytes / (1024 * 1024))};
  }
  if (own) return FetchError(failure_kind(rc, os_errno, t), *own, std::move(url));
  if (t.too_many_interim) {
    return FetchError(FetchFailure::kNotHttp,
                      "more than " + std::to_string(kMaxInterimAnswers) + " interim (1xx) answers",
                      0, {}, std::move(url));
  }
  std::string detail = detail_line(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));
  return FetchError(failure_kind(rc, os_errno, t), cut_detail(std::move(detail), kMaxDetailChars),
                    0, {}, std::move(url));
}

FetchError status_failure(long status, std::string reason, bool http2, std::string url) {
  if (http2) reason = std::string(standard_reason(status));
  std::string detail = "HTTP " + std::to_string(status);
  if (!reason.empty()) detail += " " + reason;
  detail += ", URL: " + url;
  return FetchError(status < 500 ? FetchFailure::kHttpClientError : FetchFailure::kHttpServerError,
                    cut_detail(std::move(detail), kMaxDetailChars), status, std::move(reason),
                    std::move(url));
}

}  // namespace reader
