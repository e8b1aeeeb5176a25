#include "reader/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>

#include "reader/background_transfer.h"
#include "reader/socket_state.h"
#include "reader/status_reason.h"
#include "reader/tls_hooks.h"
#include "text/ascii.h"
#include "text/one_line.h"
#include "text/white_space.h"

namespace reader {

#ifndef CZT_VERSION
#error "CZT_VERSION must name the program's version"
#endif
const char kUserAgent[] = "czech-tables/" CZT_VERSION;

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxReasonChars = 200;
// A detail may quote a URL or a message from the server; the dialog needs only its start.
constexpr size_t kMaxDetailChars = 300;

// libcurl sends a request again on a new connection when a kept connection dies
// before any byte of the answer. That is right when the server closed the connection
// for idleness while the request was on its way (the server never read it), and such
// closes come after seconds of idleness. A request that went out on a connection used
// less than this long before, or on a new one, is not sent again when it dies.
constexpr std::chrono::seconds kResendAfterIdle{2};

// A kept connection idle this long is not used again (libcurl's own default, set
// here so that the warm-up and the lookups agree on what counts as kept).
constexpr std::chrono::seconds kMaxKeptIdle{118};

// How long a lookup waits, under HTTP/1.1, for the answer to the warm-up's HEAD once
// it has gone out: twice the warm connection's round trip (one for the answer, one
// for a loaded path's jitter) plus the server's time to answer a HEAD, within these
// bounds. The floor keeps a scheduler hiccup on a near server from dropping a healthy
// warm-up; the ceiling still covers a satellite link's round trip (600-700 ms) with
// the allowance, and bounds what a HEAD that never comes can add to a lookup.
// The same ceiling bounds the wait for a TLS handshake still under way at Return.
constexpr std::chrono::milliseconds kHeadServerAllowance{100};
constexpr std::chrono::milliseconds kHeadGraceFloor{150};
constexpr std::chrono::milliseconds kHeadGraceCeiling{1000};

// The grace for a HEAD sent on a connection whose TCP and TLS handshakes together
// took `handshakes` (two round trips under TLS 1.3, three under TLS 1.2: half of it
// is a round trip, or a little more).
std::chrono::milliseconds head_grace(std::chrono::microseconds handshakes) {
  const auto round_trip = std::chrono::duration_cast<std::chrono::milliseconds>(handshakes / 2);
  return std::clamp(2 * round_trip + kHeadServerAllowance, kHeadGraceFloor, kHeadGraceCeiling);
}

// curl_global_init runs once per process and is never undone (it must not race
// with other libcurl use, and the program uses libcurl until it exits).
CURLcode global_init_result() {
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  return rc;
}

// The detail is shown on one line and may quote server text in any encoding: the
// characters one_line replaces become spaces, then bytes outside ASCII become '?'.
std::string one_line(std::string_view s) {
  std::string out = text::one_line(s);
  for (char& ch : out)
    if (static_cast<unsigned char>(ch) >= 0x80) ch = '?';
  return std::string(text::trim_ascii_white_space(out));
}

std::string cut(std::string s, size_t max_chars) {
  if (s.size() > max_chars) s = s.substr(0, max_chars - 3) + "...";
  return s;
}

// What the client knows of its one kept connection, shared by the lookups and the
// warm-up (one of them runs at a time).
struct KeptConnection {
  curl_socket_t socket = CURL_SOCKET_BAD;  // the idle connection's socket, if any
  Clock::time_point last_used;             // when it last carried a request or an answer
  bool http2 = false;                      // it speaks HTTP/2
  TlsCounters tls;                         // records that arrived, on every connection
};

// The state of one transfer, handed to the callbacks.
struct Transfer {
  KeptConnection* kept = nullptr;
  std::string body;
  std::string reason;       // reason phrase of the latest status line
  long latest_status = 0;   // the latest status line's code
  bool http2 = false;       // the latest status line came over HTTP/2
  int interim_answers = 0;  // 1xx answers so far
  bool too_many_interim = false;
  bool headers_complete = false;  // the latest response's blank line has arrived
  bool chunked = false;           // the latest response's body comes in chunks
  bool too_large = false;
  std::exception_ptr failure;  // thrown inside a callback; rethrown after the transfer

  // The limit for each wait for data, and the only limit on a live transfer. It
  // runs from the moment a connection is ready (connecting has its own limit) and
  // counts bytes as they arrive, before any decoding, so a compressed body that
  // trickles in is judged by its own pace.
  std::chrono::seconds data_limit{0};
  bool connected = false;
  Clock::time_point last_data;
  curl_off_t bytes_seen = 0;
  bool idle_timeout = false;

  // The latest request, for the resend rule (see kResendAfterIdle).
  int requests_sent = 0;
  bool new_socket = false;        // a socket was opened since the latest request
  bool status_line_seen = false;  // the latest request's answer has a status line
  std::uint64_t records_at_request = 0;
  bool may_resend = false;         // the latest request may go out once more
  bool http2_connection = false;   // the latest request went out on an HTTP/2 connection
  bool resend_connecting = false;  // its resend is connecting (maybe through several addresses)
  bool resend_refused = false;
  Clock::time_point request_sent_at;  // when the latest request went out

  bool answer_started() const {
    return status_line_seen || answer_may_have_begun(kept->tls, records_at_request);
  }
  void saw_data(Clock::time_point now) {
    last_data = now;
    kept->last_used = now;
  }
};

// A new socket is about to connect: the first request, or libcurl sending the latest
// request again after its connection died unanswered (redirects are transfers of
// their own). The connect limit applies until the connection is ready.
int on_socket(void* user, curl_socket_t, curlsocktype) noexcept {
  auto* t = static_cast<Transfer*>(user);
  if (t->requests_sent > 0 && !t->resend_connecting) {
    if (!t->may_resend || t->answer_started()) {
      t->resend_refused = true;
      return CURL_SOCKOPT_ERROR;  // ends the transfer
    }
    t->may_resend = false;
    t->resend_connecting = true;  // further addresses of the host serve the same resend
  }
  t->new_socket = true;
  t->connected = false;
  return CURL_SOCKOPT_OK;
}

// The connection (new or kept, TLS included) is ready and a request is about to go out.
int on_connected(void* user, char*, char*, int, int) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  t->may_resend = !t->new_socket && now - t->kept->last_used >= kResendAfterIdle;
  t->http2_connection = !t->new_socket && t->kept->http2;
  t->new_socket = false;
  t->resend_connecting = false;
  ++t->requests_sent;
  t->status_line_seen = false;
  t->headers_complete = false;
  t->latest_status = 0;
  t->records_at_request = t->kept->tls.data_records;
  t->request_sent_at = now;
  t->connected = true;
  t->saw_data(now);
  return CURL_PREREQFUNC_OK;
}

// Called by libcurl after each read and at least once a second; dlnow counts the
// body bytes received so far, before decoding.
int on_progress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  if (dlnow != t->bytes_seen) {
    t->bytes_seen = dlnow;
    t->saw_data(now);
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

// "Transfer-Encoding: chunked" (names and values compared without case).
bool is_chunked_header(std::string_view line) {
  constexpr std::string_view kName = "transfer-encoding:";
  if (line.size() < kName.size() || !text::equals_ascii_ci(line.substr(0, kName.size()), kName)) {
    return false;
  }
  const std::string_view value = text::trim_ascii_white_space(line.substr(kName.size()));
  return value.size() >= 7 && text::equals_ascii_ci(value.substr(value.size() - 7), "chunked");
}

// Called once per header line, for every response of the transfer (1xx included); a
// status line starts a new response, so the reason phrase that is left at the end
// belongs to the final one.
size_t on_header(char* data, size_t size, size_t count, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  t->saw_data(Clock::now());
  if (line == "\r\n" || line == "\n") {
    t->headers_complete = true;
  } else if (is_chunked_header(line)) {
    t->chunked = true;
  } else if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
    t->status_line_seen = true;
    t->headers_complete = false;
    t->chunked = false;
    t->reason.clear();
    t->http2 = line.substr(0, 6) == "HTTP/2";
    // "HTTP/1.1 404 Not Found\r\n": the code follows the first space, the reason the second.
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    t->latest_status = 0;  // parsed here by hand: this callback must not allocate outside its try
    for (size_t i = sp1 == std::string_view::npos ? line.size() : sp1 + 1;
         i < line.size() && text::is_ascii_digit(line[i]); ++i) {
      t->latest_status = t->latest_status * 10 + (line[i] - '0');
    }
    // A server that keeps sending interim answers would hold the transfer open for
    // as long as it liked (each one counts as data).
    if (t->latest_status >= 100 && t->latest_status <= 199 &&
        ++t->interim_answers > kMaxInterimAnswers) {
      t->too_many_interim = true;
      return 0;
    }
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

// libcurl closes a socket: the kept connection is gone if it was that one.
int on_close_socket(void* user, curl_socket_t socket) noexcept {
  auto* kept = static_cast<KeptConnection*>(user);
  if (kept->socket == socket) kept->socket = CURL_SOCKET_BAD;
  return close_socket(static_cast<std::intptr_t>(socket));
}

FetchFailure kind_of(CURLcode rc, long os_errno, const Transfer& t) {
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

// The failure of a transfer that libcurl ended with `rc`: its kind and detail together.
// Our own aborts get our own detail; libcurl's would only say that a callback stopped
// the transfer or that writing failed.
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
  if (own) return FetchError(kind_of(rc, os_errno, t), *own, std::move(url));
  if (t.too_many_interim) {
    return FetchError(FetchFailure::kNotHttp,
                      "more than " + std::to_string(kMaxInterimAnswers) + " interim (1xx) answers",
                      0, {}, std::move(url));
  }
  std::string detail = one_line(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));
  return FetchError(kind_of(rc, os_errno, t), cut(std::move(detail), kMaxDetailChars), 0, {},
                    std::move(url));
}

// Under HTTP/2 no reason phrase is sent: the code's standard one stands in for it.
FetchError status_failure(long status, std::string reason, bool http2, std::string url) {
  if (http2) reason = std::string(standard_reason(status));
  std::string detail = "HTTP " + std::to_string(status);
  if (!reason.empty()) detail += " " + reason;
  detail += ", URL: " + url;
  return FetchError(status < 500 ? FetchFailure::kHttpClientError : FetchFailure::kHttpServerError,
                    cut(std::move(detail), kMaxDetailChars), status, std::move(reason),
                    std::move(url));
}

[[noreturn]] void fail_setup(const char* what) {
  throw FetchError(FetchFailure::kClientSetup, what);
}

// One easy handle with the request rules and the client's callbacks.
struct Easy {
  CURL* handle = nullptr;
  char errbuf[CURL_ERROR_SIZE] = {};
  Transfer transfer;
  ~Easy() {
    if (handle) curl_easy_cleanup(handle);
  }
};

}  // namespace

// The kept libcurl state. The lookup's handle and the warm-up's share one
// connection cache, TLS session cache and DNS cache; the lookup's handle also keeps
// the parsed CA store across requests.
struct HttpClient::Handle {
  CURLSH* share = nullptr;
  curl_slist* resolve = nullptr;
  KeptConnection kept;
  Easy lookup;
  Easy warm;
  std::unique_ptr<BackgroundTransfer> background;
  std::optional<Clock::time_point> warm_started;  // the latest warm-up's start
  std::uint64_t handshakes_before_warm = 0;       // TLS handshakes done when it started
  SiteProtocol protocol = SiteProtocol::kUnknown;
  ~Handle() {
    background.reset();  // detaches the warm-up's handle first
    if (lookup.handle) curl_easy_cleanup(lookup.handle);
    if (warm.handle) curl_easy_cleanup(warm.handle);
    lookup.handle = warm.handle = nullptr;
    if (share) curl_share_cleanup(share);
    curl_slist_free_all(resolve);
  }

  // The connection idle in the cache, if it may carry the next request.
  bool has_live_connection() const {
    return kept.socket != CURL_SOCKET_BAD && Clock::now() - kept.last_used < kMaxKeptIdle &&
           socket_state(static_cast<std::intptr_t>(kept.socket)) == SocketState::kQuiet;
  }

  // After a transfer on `easy` ended: the connection it leaves in the cache, and the
  // protocol it spoke if an answer came.
  void keep_connection_of(CURL* easy) {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK)
      socket = CURL_SOCKET_BAD;
    kept.socket = socket;
    kept.last_used = Clock::now();
    long version = 0;
    if (curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version) == CURLE_OK && version != 0) {
      protocol = version == CURL_HTTP_VERSION_2_0 ? SiteProtocol::kHttp2 : SiteProtocol::kHttp1;
    }
    kept.http2 = version == CURL_HTTP_VERSION_2_0;
  }

  // How long the warm-up's HEAD may take to be answered, from the warm connection's
  // own handshakes (name resolution left out).
  std::chrono::milliseconds warm_head_grace() const {
    curl_off_t resolved_us = 0, handshakes_done_us = 0;
    curl_easy_getinfo(warm.handle, CURLINFO_NAMELOOKUP_TIME_T, &resolved_us);
    curl_easy_getinfo(warm.handle, CURLINFO_APPCONNECT_TIME_T, &handshakes_done_us);
    return head_grace(
        std::chrono::microseconds(std::max<curl_off_t>(handshakes_done_us - resolved_us, 0)));
  }

  // The warming connection has done its TLS handshake and agreed on HTTP/2.
  bool warm_speaks_http2() const {
    return handshake_agreed_on_h2(warm.handle, kept.tls, handshakes_before_warm);
  }
};

namespace {

// libcurl built without HTTP/2 (the Windows build) refuses to be asked for it.
bool libcurl_speaks_http2() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  return info && (info->features & CURL_VERSION_HTTP2) != 0;
}

// Each option is checked: a libcurl that refuses one of these would silently weaken
// the request rules (verification, limits).
void set_up(Easy& easy, const RequestOptions& options, CURLSH* share, curl_slist* resolve,
            KeptConnection* kept) {
  easy.handle = curl_easy_init();
  if (!easy.handle) fail_setup("curl_easy_init failed");
  CURL* h = easy.handle;
  easy.transfer.kept = kept;
  void* transfer = &easy.transfer;
  auto set = [&](CURLoption opt, auto value) {
    if (CURLcode rc = curl_easy_setopt(h, opt, value); rc != CURLE_OK)
      fail_setup(curl_easy_strerror(rc));
  };
  set(CURLOPT_SHARE, share);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, easy.errbuf);
  // ALPN offers h2 and http/1.1; the server chooses.
  set(CURLOPT_HTTP_VERSION,
      static_cast<long>(libcurl_speaks_http2() ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1));
  // HTTPS only. Redirects are followed by get() itself (each one checked like the
  // first request); libcurl is told to allow none beyond HTTPS all the same.
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  // One kept connection: a connection replaced because the server closed it is then
  // closed at the end of the request that replaced it.
  set(CURLOPT_MAXCONNECTS, 1L);
  set(CURLOPT_MAXAGE_CONN, static_cast<long>(kMaxKeptIdle.count()));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!options.ca_file.empty()) set(CURLOPT_CAINFO, options.ca_file.c_str());
  if (resolve) set(CURLOPT_RESOLVE, resolve);
  set(CURLOPT_USERAGENT, kUserAgent);
  set(CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  set(CURLOPT_CONNECTTIMEOUT, options.connect_timeout_s);
  // No low-speed check and no total limit: the watchdog in on_progress is the one
  // limit on a live transfer, so a server that is slow but never silent for the
  // limit is read to the end.
  set(CURLOPT_SOCKOPTFUNCTION, &on_socket);
  set(CURLOPT_SOCKOPTDATA, transfer);
  set(CURLOPT_CLOSESOCKETFUNCTION, &on_close_socket);
  set(CURLOPT_CLOSESOCKETDATA, kept);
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
  if (CURLcode rc = install_tls_hooks(h, &kept->tls); rc != CURLE_OK)
    fail_setup(curl_easy_strerror(rc));
}

void begin_transfer(Easy& easy, const RequestOptions& options) {
  KeptConnection* kept = easy.transfer.kept;
  easy.transfer = Transfer{};
  easy.transfer.kept = kept;
  easy.transfer.data_limit = std::chrono::seconds(options.data_timeout_s);
  easy.errbuf[0] = '\0';
}

bool is_https(std::string_view url) {
  return url.size() >= 8 && text::equals_ascii_ci(url.substr(0, 8), "https://");
}

}  // namespace

HttpClient::HttpClient(RequestOptions options)
    : options_(std::move(options)), handle_(std::make_unique<Handle>()) {
  if (CURLcode rc = global_init_result(); rc != CURLE_OK) fail_setup(curl_easy_strerror(rc));
  Handle& h = *handle_;
  h.share = curl_share_init();
  if (!h.share) fail_setup("curl_share_init failed");
  for (curl_lock_data data :
       {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_SSL_SESSION, CURL_LOCK_DATA_DNS}) {
    if (curl_share_setopt(h.share, CURLSHOPT_SHARE, data) != CURLSHE_OK)
      fail_setup("curl_share_setopt failed");
  }
  for (const std::string& entry : options_.resolve) {
    curl_slist* grown = curl_slist_append(h.resolve, entry.c_str());
    if (!grown) fail_setup("out of memory");
    h.resolve = grown;
  }
  set_up(h.lookup, options_, h.share, h.resolve, &h.kept);
  set_up(h.warm, options_, h.share, h.resolve, &h.kept);
  if (curl_easy_setopt(h.warm.handle, CURLOPT_NOBODY, 1L) != CURLE_OK ||
      curl_easy_setopt(h.warm.handle, CURLOPT_TIMEOUT_MS, options_.warm_up_limit_s * 1000L) !=
          CURLE_OK) {
    fail_setup("cannot set the warm-up's request up");
  }
  h.background = std::make_unique<BackgroundTransfer>();
}

HttpClient::~HttpClient() = default;

void HttpClient::warm_up(const std::string& url, EventLoop& loop) {
  Handle& h = *handle_;
  const Clock::time_point now = Clock::now();
  if (h.background->running() ||
      (h.warm_started &&
       now - *h.warm_started < std::chrono::seconds(options_.warm_up_interval_s)) ||
      h.has_live_connection()) {
    return;
  }
  begin_transfer(h.warm, options_);
  // Only a dead or absent connection is left to replace.
  if (curl_easy_setopt(h.warm.handle, CURLOPT_URL, url.c_str()) != CURLE_OK ||
      curl_easy_setopt(h.warm.handle, CURLOPT_FRESH_CONNECT, 1L) != CURLE_OK) {
    return;  // a warm-up that cannot start is no loss: the lookup connects itself
  }
  h.warm_started = now;
  h.handshakes_before_warm = h.kept.tls.handshakes;
  // Whatever the warm-up's outcome, it is not reported: the lookup reports its own.
  h.background->start(h.warm.handle, loop, [&h](CURLcode rc) {
    if (rc == CURLE_OK) {
      h.keep_connection_of(h.warm.handle);
    }
  });
}

bool HttpClient::warming_up() const { return handle_->background->running(); }

SiteProtocol HttpClient::site_protocol() const { return handle_->protocol; }

// A warm-up under way when a lookup begins. Returns true when the lookup's first
// request is to go out beside it, on its connection (HTTP/2). Otherwise the warm-up
// has ended, or has been dropped, when this returns.
bool HttpClient::settle_warm_up(Clock::time_point lookup_start) {
  Handle& hd = *handle_;
  if (!hd.background->running()) return false;
  if (hd.protocol == SiteProtocol::kHttp2 || hd.warm_speaks_http2()) return true;
  // Under HTTP/1.1 the lookup's request would wait behind the HEAD anyway; a warm-up
  // still waiting for its TCP connection costs more to finish (its own request comes
  // first) than a new connection.
  curl_off_t connected_us = 0;
  curl_easy_getinfo(hd.warm.handle, CURLINFO_CONNECT_TIME_T, &connected_us);
  if (connected_us <= 0) {
    hd.background->cancel();
    return false;
  }
  // The HEAD's answer is awaited only as long as the warm connection's own round trip
  // says it should take: a server that ignores the HEAD or trickles its answer cannot
  // be told from a slow one otherwise, and each moment spent on it adds to the lookup.
  const Clock::time_point limit =
      std::min(*hd.warm_started + std::chrono::seconds(options_.warm_up_limit_s),
               lookup_start + std::chrono::seconds(options_.connect_timeout_s));
  const Transfer& warm = hd.warm.transfer;
  while (hd.background->running() && !hd.warm_speaks_http2()) {
    const bool head_sent = warm.requests_sent > 0;
    const Clock::time_point due =
        std::min(limit, head_sent ? warm.request_sent_at + hd.warm_head_grace()
                                  : lookup_start + kHeadGraceCeiling);
    if (Clock::now() >= due) break;
    hd.background->drive(
        due, [&] { return hd.warm_speaks_http2() || (!head_sent && warm.requests_sent > 0); });
  }
  if (!hd.background->running()) return false;
  if (hd.warm_speaks_http2()) return true;
  hd.background->cancel();  // overdue: the lookup connects itself
  return false;
}

HttpResponse HttpClient::get(const std::string& url) {
  Handle& hd = *handle_;
  CURL* h = hd.lookup.handle;
  Transfer& t = hd.lookup.transfer;
  bool beside_warm_up = settle_warm_up(Clock::now());

  // Redirects are followed here, one transfer each, so that every request is checked
  // like the first: the kept connection's state before it goes out, the resend rule,
  // HTTPS only.
  std::string current = url;
  bool resend = false;  // the latest request goes out once more, on a new connection
  bool after_http1_redirect = false;
  for (long redirects = 0;; ++redirects) {
    begin_transfer(hd.lookup, options_);
    // libcurl checks a kept connection by peeking one byte, which finds a TLS
    // close_notify and takes the connection for alive, and does not mind bytes that
    // the last answer left behind, which would become this answer. Such a connection
    // is left for a new one.
    const bool kept_unusable =
        resend || after_http1_redirect ||
        (!beside_warm_up && hd.kept.socket != CURL_SOCKET_BAD && !hd.has_live_connection());
    if (curl_easy_setopt(h, CURLOPT_URL, current.c_str()) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, kept_unusable ? 1L : 0L) != CURLE_OK ||
        curl_easy_setopt(h, CURLOPT_PIPEWAIT, beside_warm_up ? 1L : 0L) != CURLE_OK) {
      fail_setup("cannot set the request URL");
    }

    const std::uint64_t close_notifies_before = hd.kept.tls.close_notifies;
    CURLcode rc = beside_warm_up ? hd.background->run_beside(h) : curl_easy_perform(h);
    beside_warm_up = false;
    hd.keep_connection_of(h);
    if (t.failure) std::rethrow_exception(t.failure);

    const char* effective = nullptr;
    curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
    std::string effective_url = one_line(effective ? effective : current);

    if (rc != CURLE_OK) {
      long os_errno = 0;
      curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
      // libcurl sends a request again itself when an HTTP/1.1 connection dies before
      // the answer (on_socket decides), not when an HTTP/2 connection does: the same
      // rule here. Frames for other streams or the connection (a GOAWAY on its way)
      // are no answer to this request.
      if (!resend && t.http2_connection && t.may_resend && !t.status_line_seen &&
          t.bytes_seen == 0 && !t.resend_refused &&
          kind_of(rc, os_errno, t) == FetchFailure::kBrokenConnection) {
        resend = true;
        --redirects;
        continue;
      }
      throw transfer_failure(rc, os_errno, t, hd.lookup.errbuf, options_, std::move(effective_url));
    }
    resend = false;
    // libcurl accepts a connection that closes inside the header block.
    if (!t.headers_complete) {
      throw FetchError(FetchFailure::kBrokenConnection, OwnDetail{DetailCode::kClosedInHeaders},
                       std::move(effective_url));
    }
    HttpResponse response;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    // A body without a length or chunks ends where the connection closes; without the
    // server's close_notify that close may have cut it. (HTTP/2 ends every stream
    // with a flag of its own.)
    curl_off_t announced = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    const bool has_body =
        response.status >= 200 && response.status != 204 && response.status != 304;
    if (has_body && !t.http2 && announced < 0 && !t.chunked && hd.kept.tls.counting &&
        hd.kept.tls.close_notifies == close_notifies_before) {
      throw FetchError(FetchFailure::kBrokenConnection, OwnDetail{DetailCode::kNoCloseNotify},
                       std::move(effective_url));
    }

    const char* location = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
    if (location && response.status >= 300 && response.status <= 399) {
      if (redirects >= options_.max_redirects) {
        throw FetchError(FetchFailure::kTooManyRedirects,
                         "more than " + std::to_string(options_.max_redirects) + " redirects", 0,
                         {}, std::move(effective_url));
      }
      if (!is_https(location)) {
        throw FetchError(
            FetchFailure::kRedirectRefused,
            cut("redirect to a URL that is not HTTPS: " + one_line(location), kMaxDetailChars), 0,
            {}, std::move(effective_url));
      }
      current = location;
      // Under HTTP/1.1 a second answer may still be on its way behind the redirect's
      // (a server that answers twice): no look at the connection can see bytes in
      // flight, and they would become the target's page. Redirects are rare, so the
      // target is asked for on a new connection; the old one is closed as the new one
      // is kept.
      after_http1_redirect = !t.http2;
      continue;
    }

    if (response.status >= 400 && response.status <= 599) {
      throw status_failure(response.status, std::move(t.reason), t.http2, std::move(effective_url));
    }
    response.effective_url = std::move(effective_url);
    const char* content_type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &content_type);
    if (content_type) response.content_type = content_type;
    response.body = std::move(t.body);
    return response;
  }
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
    throw FetchError(FetchFailure::kClientSetup, std::string("libcurl ") +
                                                     (info->version ? info->version : "?") +
                                                     " does not support HTTPS");
  }
}

}  // namespace reader
