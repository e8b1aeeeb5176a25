#include "reader/http_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>

#include "reader/background_transfer.h"
#include "reader/curl_failure.h"
#include "reader/socket_state.h"
#include "reader/tls_hooks.h"
#include "reader/transfer_callbacks.h"
#include "text/ascii.h"

namespace reader {

#ifndef CZT_VERSION
#error "CZT_VERSION must name the program's version"
#endif
const char kUserAgent[] = "czech-tables/" CZT_VERSION;

namespace {

using Clock = std::chrono::steady_clock;

// The grace for the warm-up's HEAD (RequestOptions::warm_up_head_allowance) sent on a
// connection whose TCP and TLS handshakes together took `handshakes` (two round trips
// under TLS 1.3, three under TLS 1.2: half of it is a round trip, or a little more).
std::chrono::milliseconds head_grace(std::chrono::microseconds handshakes,
                                     const RequestOptions& options) {
  const auto round_trip = std::chrono::duration_cast<std::chrono::milliseconds>(handshakes / 2);
  return std::clamp(2 * round_trip + options.warm_up_head_allowance,
                    options.warm_up_head_grace_floor, options.warm_up_head_grace_ceiling);
}

// curl_global_init runs once per process and is never undone (it must not race
// with other libcurl use, and the program uses libcurl until it exits).
CURLcode global_init_result() {
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  return rc;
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
  bool has_live_connection(const RequestOptions& options) const {
    return kept.socket != CURL_SOCKET_BAD &&
           Clock::now() - kept.last_used < options.max_kept_idle &&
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
  std::chrono::milliseconds warm_head_grace(const RequestOptions& options) const {
    curl_off_t resolved_us = 0, handshakes_done_us = 0;
    curl_easy_getinfo(warm.handle, CURLINFO_NAMELOOKUP_TIME_T, &resolved_us);
    curl_easy_getinfo(warm.handle, CURLINFO_APPCONNECT_TIME_T, &handshakes_done_us);
    return head_grace(
        std::chrono::microseconds(std::max<curl_off_t>(handshakes_done_us - resolved_us, 0)),
        options);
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
  set(CURLOPT_MAXAGE_CONN, static_cast<long>(options.max_kept_idle.count()));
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
  easy.transfer.resend_after_idle = options.resend_after_idle;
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
      h.has_live_connection(options_)) {
    return;
  }
  begin_transfer(h.warm, options_);
  // Only a dead or absent connection is left to replace.
  if (curl_easy_setopt(h.warm.handle, CURLOPT_URL, url.c_str()) != CURLE_OK ||
      curl_easy_setopt(h.warm.handle, CURLOPT_FRESH_CONNECT, 1L) != CURLE_OK) {
    return;  // a warm-up that cannot start is no loss: the lookup connects itself
  }
  h.warm_started = now;
  h.kept.newest = CURL_SOCKET_BAD;  // the warm-up's own socket is the next one opened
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
  // first) than a new connection. Once TCP is up it is finished: the handshake under
  // way is further on than a new one. (libcurl gives the connect time only when TLS is
  // done too, so the socket itself is asked.)
  if (!socket_connected(static_cast<std::intptr_t>(hd.kept.newest))) {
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
        std::min(limit, head_sent ? warm.request_sent_at + hd.warm_head_grace(options_)
                                  : lookup_start + options_.warm_up_head_grace_ceiling);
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
        (!beside_warm_up && hd.kept.socket != CURL_SOCKET_BAD && !hd.has_live_connection(options_));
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
    std::string effective_url = detail_line(effective ? effective : current);

    if (rc != CURLE_OK) {
      long os_errno = 0;
      curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
      // libcurl sends a request again itself when an HTTP/1.1 connection dies before
      // the answer (on_socket decides), not when an HTTP/2 connection does: the same
      // rule here. Frames for other streams or the connection (a GOAWAY on its way)
      // are no answer to this request.
      if (!resend && t.http2_connection && t.may_resend && !t.status_line_seen &&
          t.bytes_seen == 0 && !t.resend_refused &&
          failure_kind(rc, os_errno, t) == FetchFailure::kBrokenConnection) {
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
        throw FetchError(FetchFailure::kRedirectRefused,
                         cut_detail("redirect to a URL that is not HTTPS: " + detail_line(location),
                                    kMaxDetailChars),
                         0, {}, std::move(effective_url));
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
