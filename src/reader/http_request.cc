#include "reader/http_request.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace reader {

namespace {

// A larger body is refused rather than held in memory; real pages are ~100 KB.
constexpr size_t kMaxBodyBytes = 64u * 1024 * 1024;
constexpr size_t kMaxReasonChars = 200;

// curl_global_init runs once per process and is never undone (it must not race
// with other libcurl use, and the program uses libcurl until it exits).
CURLcode global_init_result() {
  static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
  return rc;
}

// The description is shown on one line and may quote server text: control
// characters become spaces and bytes outside ASCII become '?'.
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
  size_t b = out.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = out.find_last_not_of(' ');
  return out.substr(b, e - b + 1);
}

using Clock = std::chrono::steady_clock;

struct Transfer {
  std::string body;
  std::string reason;             // reason phrase of the latest status line
  bool headers_complete = false;  // the latest response's blank line has arrived
  bool too_large = false;

  // The limit for each wait for data. libcurl's low-speed check averages over a
  // window of several seconds, so after a few bytes a stall is noticed late; this
  // watchdog measures the time since the server last sent anything. It runs from
  // the moment a connection is ready (connecting has its own limit) to the end.
  std::chrono::seconds data_limit{0};
  bool connected = false;
  Clock::time_point last_data;
  bool idle_timeout = false;
};

// A new socket is about to connect (first request or a redirect elsewhere): the
// connect limit applies until it is ready.
int on_socket(void* user, curl_socket_t, curlsocktype) {
  static_cast<Transfer*>(user)->connected = false;
  return CURL_SOCKOPT_OK;
}

// The connection (TLS included) is ready and the request is about to go out.
int on_connected(void* user, char*, char*, int, int) {
  auto* t = static_cast<Transfer*>(user);
  t->connected = true;
  t->last_data = Clock::now();
  return CURL_PREREQFUNC_OK;
}

// Called by libcurl at least once a second during the transfer.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  if (t->connected && t->data_limit.count() > 0 && Clock::now() - t->last_data >= t->data_limit) {
    t->idle_timeout = true;
    return 1;  // aborts with CURLE_ABORTED_BY_CALLBACK
  }
  return 0;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  t->last_data = Clock::now();
  if (n > kMaxBodyBytes - t->body.size()) {
    t->too_large = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

// Called once per header line, for every response of the transfer (redirects and
// 1xx included); a status line starts a new response, so the reason phrase that is
// left at the end belongs to the final one.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line(data, n);
  t->last_data = Clock::now();
  if (line == "\r\n" || line == "\n") {
    t->headers_complete = true;
  } else if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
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
      t->reason = one_line(reason.substr(0, kMaxReasonChars));
    }
  }
  return n;
}

// The Japanese sentence that opens the description of a failed transfer.
const char* failure_sentence(CURLcode rc, long os_errno, const Transfer& t) {
  if (t.idle_timeout) return "時間切れです";
  switch (rc) {
    case CURLE_OPERATION_TIMEDOUT:
      return "時間切れです";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "名前解決に失敗しました";
    case CURLE_COULDNT_CONNECT:
      return os_errno == ECONNREFUSED ? "接続が拒否されました" : "接続できませんでした";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return "接続が途中で切れました";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
      return "証明書を検証できません";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return "TLS接続に失敗しました";
    case CURLE_TOO_MANY_REDIRECTS:
      return "リダイレクトが多すぎます";
    case CURLE_FILESIZE_EXCEEDED:
      return "応答が大きすぎます";
    case CURLE_WRITE_ERROR:
      return t.too_large ? "応答が大きすぎます" : "通信に失敗しました";
    default:
      return "通信に失敗しました";
  }
}

struct EasyDeleter {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};

[[noreturn]] void fail_setup(const char* what) {
  throw FetchError(std::string("通信の準備に失敗しました (") + what + ")");
}

}  // namespace

HttpResponse http_get(const std::string& url, const RequestOptions& options) {
  if (CURLcode rc = global_init_result(); rc != CURLE_OK) {
    fail_setup(curl_easy_strerror(rc));
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) fail_setup("curl_easy_init");
  CURL* h = easy.get();

  Transfer t;
  t.data_limit = std::chrono::seconds(options.data_timeout_s);
  char errbuf[CURL_ERROR_SIZE];
  errbuf[0] = '\0';

  // Each option is checked: a libcurl that refuses one of these would silently
  // weaken the request rules (verification, limits).
  auto set = [&](CURLoption opt, auto value) {
    if (CURLcode rc = curl_easy_setopt(h, opt, value); rc != CURLE_OK) {
      fail_setup(curl_easy_strerror(rc));
    }
  };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_HTTPGET, 1L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, errbuf);
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));  // keeps the reason phrase
  // HTTPS only, for the first request and for every redirect: a redirect must not
  // lead the request out of certificate-checked transport.
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, options.max_redirects);  // finite: a redirect loop must end
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) set(CURLOPT_CAINFO, options.ca_file.c_str());
  set(CURLOPT_CONNECTTIMEOUT, options.connect_timeout_s);
  // Each wait for data is bounded by the watchdog below; libcurl's low-speed check
  // (under 1 byte/s over the same time) stays as a second guard. No total limit.
  set(CURLOPT_LOW_SPEED_LIMIT, 1L);
  set(CURLOPT_LOW_SPEED_TIME, options.data_timeout_s);
  set(CURLOPT_SOCKOPTFUNCTION, &on_socket);
  set(CURLOPT_SOCKOPTDATA, static_cast<void*>(&t));
  set(CURLOPT_PREREQFUNCTION, &on_connected);
  set(CURLOPT_PREREQDATA, static_cast<void*>(&t));
  set(CURLOPT_XFERINFOFUNCTION, &on_progress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(&t));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
  set(CURLOPT_WRITEFUNCTION, &on_body);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&t));
  set(CURLOPT_HEADERFUNCTION, &on_header);
  set(CURLOPT_HEADERDATA, static_cast<void*>(&t));

  CURLcode rc = curl_easy_perform(h);

  const char* effective = nullptr;
  curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &effective);
  std::string effective_url = effective ? effective : url;

  if (rc != CURLE_OK) {
    long os_errno = 0;
    curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &os_errno);
    std::string detail = one_line(errbuf[0] != '\0' ? errbuf : curl_easy_strerror(rc));
    // Our own aborts get our own detail; libcurl's would only say that a callback
    // stopped the transfer or that writing failed.
    if (t.idle_timeout) {
      detail = std::to_string(options.data_timeout_s) + " 秒間サーバーからデータが届きません";
    } else if (t.too_large || rc == CURLE_FILESIZE_EXCEEDED) {
      detail = "上限 " + std::to_string(kMaxBodyBytes / (1024 * 1024)) + " MB を超えました";
    }
    throw FetchError(std::string(failure_sentence(rc, os_errno, t)) + " (" + detail + ")");
  }
  // libcurl accepts a connection that closes inside the header block.
  if (!t.headers_complete) {
    throw FetchError("接続が途中で切れました (応答ヘッダーの途中で接続が閉じられました)");
  }

  HttpResponse response;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  response.effective_url = std::move(effective_url);
  if (response.status >= 400 && response.status <= 599) {
    std::string text = "HTTPエラー " + std::to_string(response.status);
    if (!t.reason.empty()) text += " " + t.reason;
    text += " (URL: " + one_line(response.effective_url) + ")";
    throw FetchError(text);
  }
  const char* content_type = nullptr;
  curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &content_type);
  if (content_type) response.content_type = content_type;
  response.body = std::move(t.body);
  return response;
}

bool http_client_ready(std::string* why) {
  auto say = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (CURLcode rc = global_init_result(); rc != CURLE_OK) {
    return say(std::string("libcurl を初期化できません (") + curl_easy_strerror(rc) + ")");
  }
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (!info) return say("libcurl の情報を取得できません");
  bool https = false;
  for (const char* const* p = info->protocols; p && *p; ++p) {
    if (std::strcmp(*p, "https") == 0) https = true;
  }
  if (!(info->features & CURL_VERSION_SSL) || !https) {
    return say(std::string("libcurl ") + (info->version ? info->version : "?") +
               " は HTTPS に対応していません");
  }
  return true;
}

}  // namespace reader
