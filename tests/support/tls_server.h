// A loopback HTTPS server for tests, written straight on OpenSSL and POSIX sockets so
// that a test can script faults an ordinary server library cannot produce: stalls
// before or inside a body, a body shorter than its Content-Length, a close before any
// header, a connection reset.
//
// The server listens on 127.0.0.1 at an ephemeral port and serves one of the test
// certificates (made at build time in CZT_CERT_DIR). Each connection runs on a thread
// of its own and may carry several requests (keep-alive). Every request line received
// is recorded before its answer is sent, so once a client call has returned, the
// server's record already holds that call's requests.
//
// HEAD requests (what a client sends to open its connection early) are answered
// by one reply of their own, "200 OK" with no body unless a test sets another, and
// recorded apart from the other requests: the request records below hold the page
// requests only.
//
// A handler is chosen by the exact path of the request target (the part before "?"),
// else the default handler; without one the answer is 404. Handlers run on the
// connection threads; registering one is thread-safe.
//
// HTTP/2, for faults a real server will not make: after speak_http2() the server
// chooses h2 when the client offers it. It then sends its SETTINGS, acknowledges the
// client's, and answers each request (a HEADERS frame; its header block is not
// decoded, so the handler is the default one and the request's `stream` names it)
// with the reply's raw bytes: the frames made by the h2_* helpers below.
//
// The destructor stops everything promptly: it wakes every sleeping step, shuts down
// every open socket and joins every thread, whatever state a client is in.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "test_helpers.h"

namespace czt_test {

// The system's CA bundle followed by the test CA: what the benchmarks trust, so that
// loading the trust store costs what it costs the program.
inline std::string system_and_test_ca_file() { return CZT_CERT_DIR "/system-and-test-ca.pem"; }

// Unsets the proxy variables libcurl reads (http_proxy, HTTPS_PROXY, ALL_PROXY, ...),
// so that a loopback request is never sent to a proxy of the test machine.
void unset_proxy_environment();

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One step of a scripted answer.
struct Step {
  enum class Kind { kSend, kSleep, kClose, kCloseWithoutNotify, kReset };
  Kind kind;
  std::string bytes;                  // kSend: raw bytes, written as they are
  std::chrono::milliseconds pause{};  // kSleep
};

// A scripted answer: steps run in order on the connection. After the last step the
// connection waits for the next request, unless a close or reset ended it. Copies
// share their steps, so a fixed reply with a large body is cheap to hand out.
class Reply {
 public:
  Reply& send(std::string bytes);
  Reply& sleep(std::chrono::milliseconds pause);
  Reply& close();                 // TLS close_notify, then an orderly TCP close
  Reply& close_without_notify();  // an orderly TCP close with no TLS close_notify (a cut)
  Reply& reset();                 // abortive close: TCP RST (SO_LINGER 0), no TLS alert

  const std::vector<Step>& steps() const;

 private:
  std::vector<Step>& own_steps();  // copy-on-write
  std::shared_ptr<std::vector<Step>> steps_;
};

// The bytes of a whole HTTP/1.1 response. Content-Length is added from the body
// unless `headers` already name one (a test may state a wrong one on purpose).
std::string response_bytes(int status, std::string_view reason, const HeaderList& headers,
                           std::string_view body);

// A reply made of one response_bytes() send.
Reply respond(int status, std::string_view reason, const HeaderList& headers = {},
              std::string_view body = {});

// 200 OK with Content-Type "text/html; charset=<charset>" (just "text/html" when
// charset is empty).
Reply html_page(std::string_view body, std::string_view charset = "utf-8");

// A redirect (302 Found by default) to `location`.
Reply redirect(std::string_view location, int status = 302, std::string_view reason = "Found");

// `data` compressed as a gzip stream (RFC 1952), or as a zlib stream (RFC 1950, what
// HTTP calls "deflate").
std::string gzip(std::string_view data);
std::string zlib_deflate(std::string_view data);

// A valid gzip stream of about decoded_bytes / 1000 bytes that inflates to
// `decoded_bytes` zero bytes (rounded up to whole mebibytes); cheap to make.
std::string gzip_bomb(std::size_t decoded_bytes);

// 200 OK, Content-Type "text/html; charset=utf-8", the body gzip-compressed with
// Content-Encoding: gzip.
Reply gzip_html_page(std::string_view body);

// HTTP/2 frames (RFC 9113), for replies under speak_http2(). A header block is sent
// as literal fields without indexing and without Huffman coding.
std::string h2_headers(std::uint32_t stream, int status, const HeaderList& headers,
                       bool end_stream);
std::string h2_data(std::uint32_t stream, std::string_view data, bool end_stream);
std::string h2_rst_stream(std::uint32_t stream, std::uint32_t error_code);
std::string h2_goaway(std::uint32_t last_stream, std::uint32_t error_code);

// One request as the server read it.
struct ReceivedRequest {
  std::string line;          // the request line without CRLF, e.g. "GET /?slovo=a HTTP/1.1"
  std::string method;        // "GET"
  std::string target;        // "/?slovo=a"
  std::string path;          // "/"
  std::string query;         // "slovo=a" (without "?"); empty when there is none
  HeaderList headers;        // as received, in order
  std::string body;          // a request body, when Content-Length announced one
  std::uint32_t stream = 0;  // HTTP/2: the request's stream (its line is "h2 stream N")

  // The first header of that name (case-insensitive), or "" when absent.
  std::string header(std::string_view name) const;
};

using Handler = std::function<Reply(const ReceivedRequest&)>;

enum class ServerCert {
  kTrusted,     // localhost / 127.0.0.1, signed by the test CA
  kWrongHost,   // signed by the test CA, but only for "wrong.example"
  kSelfSigned,  // localhost / 127.0.0.1, signed by no known CA
};

enum class ServerTls {
  kModern,      // TLS 1.2 and 1.3
  kUpToTls1_1,  // TLS 1.0 and 1.1 only, at OpenSSL security level 0 (an outdated server)
};

// The TLS version ("TLSv1.1") that a plain OpenSSL client with the process's default
// settings negotiates with 127.0.0.1:port, or "" when the handshake fails. Lets a test
// show that the environment itself would accept an old version.
std::string negotiated_tls_version(uint16_t port);

class TlsServer {
 public:
  // Starts listening at once; throws std::runtime_error when it cannot.
  explicit TlsServer(ServerCert cert = ServerCert::kTrusted, ServerTls tls = ServerTls::kModern);
  ~TlsServer();

  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  // Handler for an exact path ("/" or "/page"); a later call replaces it.
  void handle(std::string path, Handler handler);
  // The same fixed reply to every request for that path.
  void handle(std::string path, Reply reply);
  // Handler for paths without one of their own.
  void set_default(Handler handler);
  void set_default(Reply reply);

  // From now on a connection that waits longer than `idle` for its next request is
  // closed (close_notify, then FIN), as web servers close idle keep-alive connections.
  void close_idle_after(std::chrono::milliseconds idle);

  // Chooses h2 when a client offers it by ALPN (call before clients connect).
  void speak_http2();

  // The answer to every HEAD request.
  void set_head_reply(Reply reply);
  std::vector<ReceivedRequest> head_requests() const;

  uint16_t port() const { return port_; }
  // "https://127.0.0.1:PORT/"
  std::string base_url() const;

  std::vector<ReceivedRequest> requests() const;
  std::vector<std::string> request_lines() const;
  std::vector<std::string> request_targets() const;
  std::size_t request_count() const;
  void clear_requests();

  // Connections accepted so far (a TLS handshake that fails still counts).
  std::size_t connection_count() const;
  // Connections still open on the server's side.
  std::size_t open_connection_count() const;

  // Stops and joins everything; the destructor calls it. Safe to call twice.
  void stop();

 private:
  struct Connection;

  void accept_loop();
  void serve(Connection* conn);
  void serve_http2(void* ssl, Connection* conn);
  bool run_steps(void* ssl, Connection* conn, const Reply& reply);
  bool sleep_unless_stopped(std::chrono::milliseconds pause);
  void close_after_drain(int fd);
  bool wait_for_request(int fd);
  Handler handler_for(const std::string& path) const;
  void reap_finished_locked();
  void forget_socket(int fd);

  void* ssl_ctx_ = nullptr;  // SSL_CTX*, kept opaque so tests need no OpenSSL headers
  int listen_fd_ = -1;
  int wake_fd_ = -1;  // eventfd that ends the accept loop
  uint16_t port_ = 0;

  mutable std::mutex mu_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::map<std::string, Handler> handlers_;
  Handler default_handler_;
  std::vector<ReceivedRequest> requests_;
  std::vector<ReceivedRequest> head_requests_;
  std::chrono::milliseconds idle_close_{0};
  Reply head_reply_ = respond(200, "OK", {{"Content-Type", "text/html"}});
  std::size_t connections_ = 0;
  std::set<int> open_sockets_;
  std::list<std::unique_ptr<Connection>> live_;

  std::thread acceptor_;
};

}  // namespace czt_test
