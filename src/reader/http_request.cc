#include "reader/http_request.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

#include "reader/socket_state.h"
#include "text/white_space.h"

namespace reader {

#ifndef CZT_VERSION
#error "CZT_VERSION must name the program's version"
#endif
const char kUserAgent[] = "czech-tables/" CZT_VERSION;

namespace {

constexpr size_t kMaxReasonChars = 200;

// libcurl sends a request again on a new connection when a kept connection dies
// before any byte of the answer. That is right when the server closed the connection
// for idleness while the request was on its way (the server never read it), and such
// closes come after seconds of idleness. A connection used less than this long ago
// that dies has failed this request: the request is not sent again.
constexpr std::chrono::seconds kResendAfterIdle{2};

// curl_global_init runs once per process and is never undone (it must not race
// with other libcurl use, and the program uses libcurl until it exits).
CURLcode global_init_result() {
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  return rc;
}

// The detail is shown on one line and may quote server text: control characters
// become spaces and bytes outside ASCII become '?'.
std::string one_line(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      out += ' ';
    } else if (c >= 0x80) {
      out += '?';
    } else {
      out += ch;
    }
  }
  return std::string(text::trim_ascii_white_space(out));
}

using Clock = std::chrono::steady_clock;

// The state of one request, handed to the callbacks.
struct Transfer {
  std::string body;
  std::string reason;             // reason phrase of the latest status line
  bool headers_complete = false;  // the latest response's blank line has arrived
  bool too_large = false;
  std::exception_ptr failure;     // thrown inside a callback; rethrown after the transfer

  // The limit for each wait for data, and the only limit on a live transfer. It
  // runs from the moment a connection is ready (connecting has its own limit) and
  // counts bytes as they arrive, before any decoding, so a compressed body that
  // trickles in is judged by its own pace.
  std::chrono::seconds data_limit{0};
  bool connected = false;
  Clock::time_point last_data;
  curl_off_t bytes_seen = 0;
  bool idle_timeout = false;

  // Requests sent in this transfer (redirects included) and whether the latest one
  // has seen the start of an answer; see kResendAfterIdle.
  int requests_sent = 0;
  bool answer_started = false;
  bool may_resend = false;
  bool resent = false;
  bool resend_refused = false;
};

// A new socket is about to connect: the first request, a redirect elsewhere, or
// libcurl sending the latest request again after its kept connection died unanswered.
// The connect limit applies until the connection is ready.
int on_socket(void* user, curl_socket_t, curlsocktype) noexcept {
  auto* t = static_cast<Transfer*>(user);
  if (t->requests_sent > 0 && !t->answer_started) {
    if (!t->may_resend || t->resent) {
      t->resend_refused = true;
      return CURL_SOCKOPT_ERROR;  // ends the transfer
    }
    t->resent = true;
  }
  t->connected = false;
  return CURL_SOCKOPT_OK;
}

// The connection (new or kept, TLS included) is ready and a request is about to go out.
int on_connected(void* user, char*, char*, int, int) noexcept {
  auto* t = static_cast<Transfer*>(user);
  ++t->requests_sent;
  t->answer_started = false;
  t->connected = true;
  t->last_data = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// Called by libcurl after each read and at least once a second; dlnow counts the
// body bytes received so far, before decoding.
int on_progress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  if (dlnow != t->bytes_seen) {
    t->bytes_seen = dlnow;
    t->last_data = now;
  }
  if (t->connected && t->data_limit.count() > 0 && now - t->last_data >= t->data_limit) {
    t->idle_timeout = true;
    return 1;  // aborts with CURLE_ABORTED_BY_CALLBACK
  }
  return 0;
}

// Receives decoded body bytes. Nothing may leave a C callback by exception: a
// failure is kept and ends the transfer.
size_t on_body(char* data, size_t size, size_t count, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n > kMaxBodyBytes - t->body.size()) {
    t->too_large = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  try {
    t->body.append(data, n);
  } catch (...) {
    t->failure = std::current_exception();
    return 0;
  }
  return n;
}

// Called once per header line, for every response of the transfer (redirects and
// 1xx included); a status line starts a new response, so the reason phrase that is
// left at the end belongs to the final one.
size_t on_header(char* data, size_t size, size_t count, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  t->last_data = Clock::now();
  if (line == "\r\n" || line == "\n") {
    t->headers_complete = true;
  } else if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    t->answer_started = true;
    t->headers_complete = false;
    t->reason.clear();
    // "HTTP/1.1 404 Not Found\r\n": the reason is what follows the second space.
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 != std::string_view::npos) {
      std::string_view reason = line.substr(sp2 + 1);
      while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n')) {
        reason.remove_suffix(1);
      }
      try {
        t->reason = one_line(reason.substr(0, kMaxReasonChars));
      } catch (...) {
        t->failure = std::current_exception();
        return 0;  // any count but n aborts the transfer
      }
    }
  }
  return n;
}

FetchFailure classify(CURLcode rc, long os_errno, const Transfer& t) {
  if (t.idle_timeout) return FetchFailure::kTimeLimit;
  if (t.resend_refused) return FetchFailure::kBrokenConnection;
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
      return FetchFailure::kTimeLimit;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return FetchFailure::kNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return os_errno == ECONNREFUSED ? FetchFailure::kConnectionRefused : FetchFailure::kUnreachable;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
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
    case CURLE_TOO_MANY_REDIRECTS:
      return FetchFailure::kTooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return FetchFailure::kRedirectRefused;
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

[[noreturn]] void fail_setup(const char* what) { throw FetchError(FetchFailure::kClientSetup, what); }

}  // namespace

FetchError::FetchError(FetchFailure kind, std::string detail, long status, std::string reason,
                       std::string url)
    : std::runtime_error(std::string(failure_name(kind)) + ": " + detail),
      kind_(kind),
      detail_(std::move(detail)),
      status_(status),
      reason_(std::move(reason)),
      url_(std::move(url)) {}

std::string_view failure_name(FetchFailure kind) {
  switch (kind) {
    case FetchFailure::kClientSetup: return "client setup";
    case FetchFailure::kNameNotResolved: return "name not resolved";
    case FetchFailure::kConnectionRefused: return "connection refused";
    case FetchFailure::kUnreachable: return "unreachable";
    case FetchFailure::kTimeLimit: return "time limit";
    case FetchFailure::kTls: return "TLS";
    case FetchFailure::kCertificate: return "certificate";
    case FetchFailure::kTooManyRedirects: return "too many redirects";
    case FetchFailure::kRedirectRefused: return "redirect refused";
    case FetchFailure::kHttpClientError: return "HTTP 4xx";
    case FetchFailure::kHttpServerError: return "HTTP 5xx";
    case FetchFailure::kBrokenConnection: return "broken connection";
    case FetchFailure::kTooLarge: return "too large";
    case FetchFailure::kTooDeep: return "too deep";
    case FetchFailure::kBadContentEncoding: return "bad content encoding";
    case FetchFailure::kOther: return "other";
  }
  return "other";
}

// The kept libcurl state: the easy handle holds the connection cache, the TLS
// session cache, the DNS cache and the parsed CA store across requests.
struct HttpClient::Handle {
  CURL* easy = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
  Transfer transfer;
  Clock::time_point last_finished;  // when the previous request ended
  ~Handle() {
    if (easy) curl_easy_cleanup(easy);
  }
};

HttpClient::HttpClient(RequestOptions options) : options_(std::move(options)), handle_(std::make_unique<Handle>()) {
  if (CURLcode rc = global_init_result(); rc != CURLE_OK) fail_setup(curl_easy_strerror(rc));
  handle_->easy = curl_easy_init();
  if (!handle_->easy) fail_setup("curl_easy_init failed");
  CURL* h = handle_->easy;
  void* transfer = &handle_->transfer;

  // Each option is checked: a libcurl that refuses one of these would silently
  // weaken the request rules (verification, limits).
  auto set = [&](CURLoption opt, auto value) {
    if (CURLcode rc = curl_easy_setopt(h, opt, value); rc != CURLE_OK) fail_setup(curl_easy_strerror(rc));
  };
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, handle_->errbuf);
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));  // keeps the reason phrase
  // HTTPS only, for the first request and for every redirect: a redirect must not
  // lead the request out of certificate-checked transport.
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  // One kept connection: a connection replaced because the server closed it is then
  // closed at the end of the request that replaced it.
  set(CURLOPT_MAXCONNECTS, 1L);
  set(CURLOPT_MAXREDIRS, options_.max_redirects);  // finite: a redirect loop must end
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options_.ca_file.empty()) set(CURLOPT_CAINFO, options_.ca_file.c_str());
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  set(CURLOPT_CONNECTTIMEOUT, options_.connect_timeout_s);
  // No low-speed check and no total limit: the watchdog in on_progress is the one
  // limit on a live transfer, so a server that is slow but never silent for the
  // limit is read to the end.
  set(CURLOPT_SOCKOPTFUNCTION, &on_socket);
  set(CURLOPT_SOCKOPTDATA, transfer);
  set(CURLOPT_PREREQFUNCTION, &on_connected);
  set(CURLOPT_PREREQDATA, transfer);
  set(CURLOPT_XFERINFOFUNCTION, &on_progress);
  set(CURLOPT_XFERINFODATA, transfer);
  set(CURLOPT_NOPROGRESS, 0L);
  // An announced length over the cap is refused before any body byte.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  set(CURLOPT_WRITEFUNCTION, &on_body);
  set(CURLOPT_WRITEDATA, transfer);
  set(CURLOPT_HEADERFUNCTION, &on_header);
  set(CURLOPT_HEADERDATA, transfer);
}

HttpClient::~HttpClient() = default;

HttpResponse HttpClient::get(const std::string& url) {
  CURL* h = handle_->easy;
  Transfer& t = handle_->transfer;
  t = Transfer{};
  t.data_limit = std::chrono::seconds(options_.data_timeout_s);
  t.may_resend = Clock::now() - handle_->last_finished >= kResendAfterIdle;
  handle_->errbuf[0] = '\0';
  // libcurl checks a kept connection by peeking one byte, which finds a TLS
  // close_notify and takes the connection for alive; the request would then die on
  // it. A kept connection whose server has closed it is left for a new one.
  curl_socket_t kept = CURL_SOCKET_BAD;
  const bool server_closed = curl_easy_getinfo(h, CURLINFO_ACTIVESOCKET, &kept) == CURLE_OK &&
                             kept != CURL_SOCKET_BAD && peer_has_closed(static_cast<std::intptr_t>(kept));
  if (curl_easy_setopt(h, CURLOPT_URL, url.c_str()) != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, server_closed ? 1L : 0L) != CURLE_OK) {
    fail_setup("cannot set the request URL");
  }

  CURLcode rc = curl_easy_perform(h);
  handle_->last_finished = Clock::now();
  if (t.failure) std::rethrow_exception(t.failure);

  const char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  std::string effective_url = one_line(effective ? effective : url);

  if (rc != CURLE_OK) {
    long os_errno = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
    std::string detail = one_line(handle_->errbuf[0] != '\0' ? handle_->errbuf : curl_easy_strerror(rc));
    // Our own aborts get our own detail; libcurl's would only say that a callback
    // stopped the transfer or that writing failed.
    if (t.idle_timeout) {
      detail = "no data from the server for " + std::to_string(options_.data_timeout_s) + " s";
    } else if (t.resend_refused) {
      detail = "the connection closed before any answer";
    } else if (t.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
      detail = "response body larger than " + std::to_string(kMaxBodyBytes / (1024 * 1024)) + " MB";
    }
    throw FetchError(classify(rc, os_errno, t), std::move(detail), 0, {}, std::move(effective_url));
  }
  // libcurl accepts a connection that closes inside the header block.
  if (!t.headers_complete) {
    throw FetchError(FetchFailure::kBrokenConnection, "connection closed inside the response headers", 0, {},
                     std::move(effective_url));
  }

  HttpResponse response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  if (response.status >= 400 && response.status <= 599) {
    std::string detail = "HTTP " + std::to_string(response.status);
    if (!t.reason.empty()) detail += " " + t.reason;
    detail += ", URL: " + effective_url;
    throw FetchError(response.status < 500 ? FetchFailure::kHttpClientError : FetchFailure::kHttpServerError,
                     std::move(detail), response.status, std::move(t.reason), std::move(effective_url));
  }
  response.effective_url = std::move(effective_url);
  const char* content_type = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &content_type);
  if (content_type) response.content_type = content_type;
  response.body = std::move(t.body);
  return response;
}

void check_http_client() {
  if (CURLcode rc = global_init_result(); rc != CURLE_OK) {
    throw FetchError(FetchFailure::kClientSetup,
                     std::string("libcurl cannot be initialised: ") + curl_easy_strerror(rc));
  }
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (!info) throw FetchError(FetchFailure::kClientSetup, "libcurl gives no version information");
  bool https = false;
  for (const char* const* p = info->protocols; p && *p; ++p) {
    if (std::strcmp(*p, "https") == 0) https = true;
  }
  if (!(info->features & CURL_VERSION_SSL) || !https) {
    throw FetchError(FetchFailure::kClientSetup,
                     std::string("libcurl ") + (info->version ? info->version : "?") + " does not support HTTPS");
  }
}

}  // namespace reader
