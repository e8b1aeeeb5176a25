// The reader's HTTPS client: one libcurl handle kept for the whole run.
//
// Each get() is one GET (plus the redirects the server asks for) with the reader's
// request rules: HTTPS only (redirects included), at most max_redirects redirects,
// certificate and host name verified, TLS 1.2 or newer, a limit for connecting and for
// each wait for data (never for the whole transfer), at most kMaxBodyBytes of decoded
// body, at most kMaxInterimAnswers interim (1xx) answers before a response, a final
// status of 400-599 is a failure, and so is a connection that closes inside the
// response headers. Proxies follow libcurl's standard environment variables. Every
// limit and time named here is in reader/http_options.h, with its default.
//
// HTTP/2 where the server offers it: ALPN offers h2 and http/1.1 (where libcurl
// speaks HTTP/2) and the server chooses. The client remembers for the run which
// protocol the site's latest connection spoke. Under HTTP/2 a stream reset, or a
// connection that closes before the end of the stream, is a broken connection; a
// status failure names the code with its standard reason phrase (HTTP/2 sends none).
//
// What the client keeps between requests is only what makes the next one cheaper:
// the open connection, the TLS session, the DNS answer and the parsed CA store. It
// keeps no cookies (the cookie engine is never switched on), no credentials and no
// pages: every request asks the server. A kept connection that the server has closed,
// that holds bytes no request asked for, or that has been idle too long is replaced
// by a new one, never reported as a failure and never read from; the client follows
// redirects itself, so that this holds for a redirect's request too. The one case where
// a request goes out twice: a request sent on a kept connection idle for at least
// resend_after_idle (2 s) that dies before any byte of the answer (the server closed it
// for idleness while the request was on its way) goes out again on one new connection;
// a request on a new connection, or on one used more recently, fails when its
// connection dies.
// A body whose end is set by the connection closing is whole only after the server's
// TLS close_notify. The request headers are libcurl's, plus a User-Agent naming the
// program and an Accept-Encoding of gzip and deflate (decoded here).
//
// Warm-up: when the program expects a request soon, warm_up() opens the connection in
// the background from the program's event loop (one HEAD request, its answer not
// read), so that the next get() finds it ready. It never blocks and fails silently;
// it has a total limit of its own (warm_up_limit_s) and ends at the sixth interim (1xx)
// answer, and none of its time is charged to a lookup.
// Not thread-safe: one client serves one thread (the window's).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "reader/event_loop.h"
#include "reader/fetch_error.h"
#include "reader/http_options.h"

namespace reader {

// Which protocol the site's latest connection spoke.
enum class SiteProtocol { kUnknown, kHttp1, kHttp2 };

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

  // Opens a connection to the host of `url` with one HEAD request for `url`, driven
  // by `loop`, unless a live connection is kept, a warm-up is running or one began
  // less than warm_up_interval_s ago. `loop` must outlive the client or its next get().
  // A get() during the warm-up:
  //   - when the site speaks HTTP/2 (its latest connection did, or the warming one
  //     agreed on h2 in its handshake), sends its request on the warming connection
  //     as soon as its handshake is done, beside the HEAD;
  //   - otherwise waits for the warm-up's HEAD to be answered, but only briefly: for
  //     a grace after the HEAD went out, derived from the warm connection's measured
  //     round trip (warm_up_head_grace_floor to _ceiling, 150 ms to 1 s), and for at
  //     most the ceiling for a TLS handshake still under way; never beyond the
  //     warm-up's own limit or the lookup's connect limit counted from the get(). An overdue HEAD
  //     drops the warm-up; a warm-up still waiting for its TCP connection is dropped at once
  //     (connecting anew is faster).
  // A warm-up that fails, stalls or is dropped leaves the get() its full limits and
  // a connection of its own.
  void warm_up(const std::string& url, EventLoop& loop);
  bool warming_up() const;

  // The protocol the site's latest connection spoke, for this run.
  SiteProtocol site_protocol() const;

  const RequestOptions& options() const { return options_; }

 private:
  struct Handle;
  bool settle_warm_up(std::chrono::steady_clock::time_point lookup_start);
  RequestOptions options_;
  std::unique_ptr<Handle> handle_;
};

// The start-up check: libcurl is usable with HTTPS. Throws FetchError (kClientSetup)
// with an English detail when it is not.
void check_http_client();

}  // namespace reader
