#include "reader/transfer_callbacks.h"

#include "reader/fetch_error.h"
#include "reader/http_options.h"
#include "reader/socket_state.h"
#include "text/ascii.h"
#include "text/white_space.h"

namespace reader {
namespace {

using Clock = Transfer::Clock;

}  // namespace

// Redirects are transfers of their own, so a second socket in one transfer is always
// libcurl's resend. The connect limit applies until the connection is ready.
int on_socket(void* user, curl_socket_t socket, curlsocktype) noexcept {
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
  t->kept->newest = socket;
  return CURL_SOCKOPT_OK;
}

int on_connected(void* user, char*, char*, int, int) noexcept {
  auto* t = static_cast<Transfer*>(user);
  const Clock::time_point now = Clock::now();
  t->may_resend = !t->new_socket && now - t->kept->last_used >= t->resend_after_idle;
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

// Nothing may leave a C callback by exception: a failure is kept and ends the
// transfer.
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

bool is_chunked_header(std::string_view line) {
  constexpr std::string_view kName = "transfer-encoding:";
  if (line.size() < kName.size() || !text::equals_ascii_ci(line.substr(0, kName.size()), kName)) {
    return false;
  }
  const std::string_view value = text::trim_ascii_white_space(line.substr(kName.size()));
  return value.size() >= 7 && text::equals_ascii_ci(value.substr(value.size() - 7), "chunked");
}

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
        t->reason = detail_line(reason.substr(0, kMaxReasonChars));
      } catch (...) {
        t->failure = std::current_exception();
        return 0;  // any count but n aborts the transfer
      }
    }
  }
  return n;
}

int on_close_socket(void* user, curl_socket_t socket) noexcept {
  auto* kept = static_cast<KeptConnection*>(user);
  if (kept->socket == socket) kept->socket = CURL_SOCKET_BAD;
  if (kept->newest == socket) kept->newest = CURL_SOCKET_BAD;
  return close_socket(static_cast<std::intptr_t>(socket));
}

}  // namespace reader
