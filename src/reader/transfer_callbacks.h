// What the HTTP client watches while libcurl runs one of its transfers: the state of
// the transfer and of the one kept connection, and the callbacks libcurl calls to fill
// it in (a socket opens or closes, the connection is ready, progress, body bytes, a
// header line). The client sets the callbacks on its easy handles with a Transfer as
// their data (the close-socket callback takes the KeptConnection); it reads the state
// after the transfer ends.
//
// What a caller may rely on: no callback throws or allocates outside a try; a failure
// inside one (std::bad_alloc) is kept in Transfer::failure and ends the transfer. Each
// limit a callback keeps (the wait for data, the body cap, the interim answers, the
// resend rule) ends the transfer with its flag set, for the failure's kind and detail
// (reader/curl_failure.h).
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "reader/tls_hooks.h"

namespace reader {

// What the client knows of its one kept connection, shared by the lookups and the
// warm-up (one of them runs at a time).
struct KeptConnection {
  curl_socket_t socket = CURL_SOCKET_BAD;           // the idle connection's socket, if any
  curl_socket_t newest = CURL_SOCKET_BAD;           // the socket opened last, until it closes
  std::chrono::steady_clock::time_point last_used;  // when it last carried a request or an answer
  bool http2 = false;                               // it speaks HTTP/2
  TlsCounters tls;                                  // records that arrived, on every connection
};

// The state of one transfer, handed to the callbacks.
struct Transfer {
  using Clock = std::chrono::steady_clock;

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

  // The latest request, for the resend rule (RequestOptions::resend_after_idle).
  std::chrono::seconds resend_after_idle{0};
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

// CURLOPT_SOCKOPTFUNCTION: a new socket (KeptConnection::newest) is about to connect,
// for the first request or for libcurl's resend of the latest one after its
// connection died unanswered; a resend the rule does not allow ends the transfer
// (resend_refused).
int on_socket(void* transfer, curl_socket_t, curlsocktype) noexcept;

// CURLOPT_PREREQFUNCTION: the connection (new or kept, TLS included) is ready and a
// request is about to go out.
int on_connected(void* transfer, char*, char*, int, int) noexcept;

// CURLOPT_XFERINFOFUNCTION: the watchdog of the wait for data (idle_timeout).
int on_progress(void* transfer, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) noexcept;

// CURLOPT_WRITEFUNCTION: decoded body bytes, at most kMaxBodyBytes (too_large).
size_t on_body(char* data, size_t size, size_t count, void* transfer) noexcept;

// CURLOPT_HEADERFUNCTION: one header line of any response of the transfer (1xx
// included); a status line starts a new response, so the status and reason phrase
// left at the end belong to the final one. More than kMaxInterimAnswers interim
// answers end the transfer (too_many_interim).
size_t on_header(char* data, size_t size, size_t count, void* transfer) noexcept;

// CURLOPT_CLOSESOCKETFUNCTION, with the KeptConnection as its data: libcurl closes a
// socket; the kept connection is gone if it was that one.
int on_close_socket(void* kept, curl_socket_t socket) noexcept;

// "Transfer-Encoding: chunked" (names and values compared without case).
bool is_chunked_header(std::string_view line);

}  // namespace reader
