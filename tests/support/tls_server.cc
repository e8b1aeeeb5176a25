#include "tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace czt_test {

namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxRequestBody = 16 * 1024 * 1024;
// How long an orderly close waits for the client's own close before giving up.
constexpr int kDrainLimitMs = 1000;

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return false;
  }
  return true;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string openssl_errors() {
  std::string out;
  while (unsigned long e = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!out.empty()) out += "; ";
    out += buf;
  }
  return out.empty() ? std::string("no OpenSSL detail") : out;
}

std::string cert_base(ServerCert cert) {
  switch (cert) {
    case ServerCert::kTrusted:
      return "server";
    case ServerCert::kWrongHost:
      return "wronghost";
    case ServerCert::kSelfSigned:
      return "selfsigned";
  }
  return "server";
}

// A write to a socket the client already closed must fail with EPIPE, not kill the
// test process; the signal is blocked on the server's own threads only.
void block_sigpipe_on_this_thread() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool ssl_write_all(SSL* ssl, std::string_view data) {
  while (!data.empty()) {
    int chunk = static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20));
    int n = SSL_write(ssl, data.data(), chunk);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Parses the head (request line and headers, without the final blank line).
bool parse_head(std::string_view head, ReceivedRequest* req) {
  std::size_t eol = head.find("\r\n");
  std::string_view line = head.substr(0, eol);
  req->line = std::string(line);
  std::size_t sp1 = line.find(' ');
  if (sp1 == std::string_view::npos) return false;
  std::size_t sp2 = line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos) return false;
  req->method = std::string(line.substr(0, sp1));
  req->target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  std::size_t q = req->target.find('?');
  req->path = req->target.substr(0, q);
  req->query = q == std::string::npos ? std::string() : req->target.substr(q + 1);

  std::string_view rest = eol == std::string_view::npos ? std::string_view() : head.substr(eol + 2);
  while (!rest.empty()) {
    std::size_t end = rest.find("\r\n");
    std::string_view h = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    std::size_t colon = h.find(':');
    if (colon == std::string_view::npos) continue;
    req->headers.emplace_back(std::string(trim(h.substr(0, colon))),
                              std::string(trim(h.substr(colon + 1))));
  }
  return true;
}

}  // namespace

void unset_proxy_environment() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "ftp_proxy", "FTP_PROXY", "socks_proxy", "SOCKS_PROXY"}) {
    unsetenv(name);
  }
}

// ---- Reply and canned responses ----

const std::vector<Step>& Reply::steps() const {
  static const std::vector<Step> kNone;
  return steps_ ? *steps_ : kNone;
}

std::vector<Step>& Reply::own_steps() {
  if (!steps_) {
    steps_ = std::make_shared<std::vector<Step>>();
  } else if (steps_.use_count() > 1) {
    steps_ = std::make_shared<std::vector<Step>>(*steps_);
  }
  return *steps_;
}

Reply& Reply::send(std::string bytes) {
  own_steps().push_back(Step{Step::Kind::kSend, std::move(bytes), {}});
  return *this;
}

Reply& Reply::sleep(std::chrono::milliseconds pause) {
  own_steps().push_back(Step{Step::Kind::kSleep, {}, pause});
  return *this;
}

Reply& Reply::close() {
  own_steps().push_back(Step{Step::Kind::kClose, {}, {}});
  return *this;
}

Reply& Reply::close_without_notify() {
  own_steps().push_back(Step{Step::Kind::kCloseWithoutNotify, {}, {}});
  return *this;
}

Reply& Reply::reset() {
  own_steps().push_back(Step{Step::Kind::kReset, {}, {}});
  return *this;
}

std::string response_bytes(int status, std::string_view reason, const HeaderList& headers,
                           std::string_view body) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " ";
  out += reason;
  out += "\r\n";
  bool has_length = false;
  for (const auto& [name, value] : headers) {
    has_length = has_length || iequals(name, "Content-Length");
    out += name + ": " + value + "\r\n";
  }
  if (!has_length) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "\r\n";
  out += body;
  return out;
}

Reply respond(int status, std::string_view reason, const HeaderList& headers,
              std::string_view body) {
  return Reply().send(response_bytes(status, reason, headers, body));
}

Reply html_page(std::string_view body, std::string_view charset) {
  std::string type = "text/html";
  if (!charset.empty()) type += "; charset=" + std::string(charset);
  return respond(200, "OK", {{"Content-Type", type}}, body);
}

Reply redirect(std::string_view location, int status, std::string_view reason) {
  return respond(status, reason, {{"Location", std::string(location)}}, {});
}

namespace {

// windowBits 15 + 16 asks zlib for a gzip wrapper, plain 15 for a zlib one.
std::string compress_stream(std::string_view data, int window_bits) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
  return out;
}

void put_le32(std::string* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string gzip(std::string_view data) { return compress_stream(data, 15 + 16); }

std::string zlib_deflate(std::string_view data) { return compress_stream(data, 15); }

std::string gzip_bomb(std::size_t decoded_bytes) {
  constexpr std::size_t kBlock = 1 << 20;
  const std::size_t blocks = (decoded_bytes + kBlock - 1) / kBlock;
  // One raw deflate block of 1 MiB of zeros, ended by a full flush so that it is
  // byte-aligned and refers to nothing before it: copies of it in a row form one
  // valid stream.
  const std::string zeros(kBlock, '\0');
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string block(deflateBound(&z, kBlock) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = static_cast<uInt>(kBlock);
  z.next_out = reinterpret_cast<Bytef*>(block.data());
  z.avail_out = static_cast<uInt>(block.size());
  deflate(&z, Z_FULL_FLUSH);
  block.resize(block.size() - z.avail_out);
  deflateEnd(&z);

  const uLong block_crc =
      crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(kBlock));
  uLong crc = 0;
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);  // gzip header, no name
  out.reserve(out.size() + blocks * block.size() + 16);
  for (std::size_t i = 0; i < blocks; ++i) {
    out += block;
    crc = crc32_combine(crc, block_crc, static_cast<z_off_t>(kBlock));
  }
  out += std::string("\x03\x00", 2);  // a final, empty block of fixed codes
  put_le32(&out, static_cast<uint32_t>(crc));
  put_le32(&out, static_cast<uint32_t>(blocks * kBlock));  // ISIZE is the length mod 2^32
  return out;
}

Reply gzip_html_page(std::string_view body) {
  return respond(200, "OK",
                 {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Encoding", "gzip"}},
                 gzip(body));
}

namespace {

std::string frame(std::uint8_t type, std::uint8_t flags, std::uint32_t stream,
                  std::string_view payload) {
  std::string f;
  const std::size_t n = payload.size();
  f += static_cast<char>((n >> 16) & 0xff);
  f += static_cast<char>((n >> 8) & 0xff);
  f += static_cast<char>(n & 0xff);
  f += static_cast<char>(type);
  f += static_cast<char>(flags);
  for (int shift : {24, 16, 8, 0})
    f += static_cast<char>((stream >> shift) & (shift == 24 ? 0x7f : 0xff));
  f += payload;
  return f;
}

// An HPACK integer with an n-bit prefix (the rest of the first byte is 0).
void hpack_integer(std::string* out, std::size_t value, int prefix_bits) {
  const std::size_t max = (std::size_t{1} << prefix_bits) - 1;
  if (value < max) {
    *out += static_cast<char>(value);
    return;
  }
  *out += static_cast<char>(max);
  value -= max;
  while (value >= 128) {
    *out += static_cast<char>((value % 128) + 128);
    value /= 128;
  }
  *out += static_cast<char>(value);
}

void hpack_string(std::string* out, std::string_view s) {
  hpack_integer(out, s.size(), 7);
  *out += s;
}

std::string be32(std::uint32_t v) {
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((v >> shift) & 0xff);
  return out;
}

}  // namespace

std::string h2_headers(std::uint32_t stream, int status, const HeaderList& headers,
                       bool end_stream) {
  std::string block;
  block += '\x08';  // literal without indexing, name = static entry 8 (":status")
  hpack_string(&block, std::to_string(status));
  for (const auto& [name, value] : headers) {
    block += '\x00';  // literal without indexing, new name
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    hpack_string(&block, lower);
    hpack_string(&block, value);
  }
  return frame(0x1, static_cast<std::uint8_t>(0x4 | (end_stream ? 0x1 : 0)), stream, block);
}

std::string h2_data(std::uint32_t stream, std::string_view data, bool end_stream) {
  std::string out;
  constexpr std::size_t kMaxFrame = 16384;  // the default SETTINGS_MAX_FRAME_SIZE
  do {
    const std::string_view piece = data.substr(0, kMaxFrame);
    data.remove_prefix(piece.size());
    out += frame(0x0, end_stream && data.empty() ? 0x1 : 0, stream, piece);
  } while (!data.empty());
  return out;
}

std::string h2_rst_stream(std::uint32_t stream, std::uint32_t error_code) {
  return frame(0x3, 0, stream, be32(error_code));
}

std::string h2_goaway(std::uint32_t last_stream, std::uint32_t error_code) {
  return frame(0x7, 0, 0, be32(last_stream) + be32(error_code));
}

std::string ReceivedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    if (iequals(n, name)) return v;
  }
  return {};
}

// ---- The server ----

struct TlsServer::Connection {
  int fd = -1;
  std::thread thread;
  std::atomic<bool> done{false};
};

TlsServer::TlsServer(ServerCert cert, ServerTls tls) {
  auto fail = [this](const std::string& what) {
    if (wake_fd_ >= 0) ::close(wake_fd_);
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (ssl_ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ssl_ctx_));
    throw std::runtime_error("TlsServer: " + what);
  };

  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) fail("SSL_CTX_new: " + openssl_errors());
  ssl_ctx_ = ctx;
  if (tls == ServerTls::kUpToTls1_1) {
    SSL_CTX_set_security_level(ctx, 0);  // OpenSSL 3 refuses TLS below 1.2 at level 1
    SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
    SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
  } else {
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  }
  SSL_CTX_set_num_tickets(ctx, 0);  // no session tickets: nothing to resume, less traffic
  std::string base = std::string(CZT_CERT_DIR) + "/" + cert_base(cert);
  if (SSL_CTX_use_certificate_chain_file(ctx, (base + ".pem").c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, (base + ".key").c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1) {
    fail("cannot load " + base + ".pem/.key: " + openssl_errors());
  }

  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) fail(std::string("socket: ") + std::strerror(errno));
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    fail(std::string("bind: ") + std::strerror(errno));
  }
  if (::listen(listen_fd_, 64) != 0) fail(std::string("listen: ") + std::strerror(errno));
  socklen_t len = sizeof addr;
  if (::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    fail(std::string("getsockname: ") + std::strerror(errno));
  }
  port_ = ntohs(addr.sin_port);

  wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
  if (wake_fd_ < 0) fail(std::string("eventfd: ") + std::strerror(errno));

  acceptor_ = std::thread([this] { accept_loop(); });
}

TlsServer::~TlsServer() { stop(); }

void TlsServer::stop() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_) return;
    stopping_ = true;
    // Wakes every thread blocked in a handshake, a read or a write.
    for (int fd : open_sockets_) ::shutdown(fd, SHUT_RDWR);
  }
  stop_cv_.notify_all();
  uint64_t one = 1;
  if (::write(wake_fd_, &one, sizeof one) < 0) {
    // The accept loop also ends on the listening socket's shutdown below.
  }
  ::shutdown(listen_fd_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();

  std::list<std::unique_ptr<Connection>> conns;
  {
    std::lock_guard<std::mutex> lock(mu_);
    conns.swap(live_);
  }
  for (auto& c : conns) {
    if (c->thread.joinable()) c->thread.join();
  }

  ::close(wake_fd_);
  ::close(listen_fd_);
  wake_fd_ = listen_fd_ = -1;
  SSL_CTX_free(static_cast<SSL_CTX*>(ssl_ctx_));
  ssl_ctx_ = nullptr;
}

std::string TlsServer::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

void TlsServer::handle(std::string path, Handler handler) {
  std::lock_guard<std::mutex> lock(mu_);
  handlers_[std::move(path)] = std::move(handler);
}

void TlsServer::handle(std::string path, Reply reply) {
  handle(std::move(path), [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

void TlsServer::set_default(Handler handler) {
  std::lock_guard<std::mutex> lock(mu_);
  default_handler_ = std::move(handler);
}

void TlsServer::set_default(Reply reply) {
  set_default([reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

std::vector<ReceivedRequest> TlsServer::requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_;
}

std::vector<std::string> TlsServer::request_lines() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out;
  out.reserve(requests_.size());
  for (const auto& r : requests_) out.push_back(r.line);
  return out;
}

std::vector<std::string> TlsServer::request_targets() const {
  std::lock_guard<std::mutex> lock(mu_);
  std::vector<std::string> out;
  out.reserve(requests_.size());
  for (const auto& r : requests_) out.push_back(r.target);
  return out;
}

void TlsServer::close_idle_after(std::chrono::milliseconds idle) {
  std::lock_guard<std::mutex> lock(mu_);
  idle_close_ = idle;
}

namespace {
int choose_h2(SSL*, const unsigned char** out, unsigned char* outlen, const unsigned char* in,
              unsigned int inlen, void*) {
  for (unsigned int i = 0; i < inlen; i += 1u + in[i]) {
    if (in[i] == 2 && i + 2 < inlen && in[i + 1] == 'h' && in[i + 2] == '2') {
      *out = in + i + 1;
      *outlen = 2;
      return SSL_TLSEXT_ERR_OK;
    }
  }
  return SSL_TLSEXT_ERR_NOACK;
}
}  // namespace

void TlsServer::speak_http2() {
  SSL_CTX_set_alpn_select_cb(static_cast<SSL_CTX*>(ssl_ctx_), &choose_h2, nullptr);
}

void TlsServer::set_head_reply(Reply reply) {
  std::lock_guard<std::mutex> lock(mu_);
  head_reply_ = std::move(reply);
}

std::vector<ReceivedRequest> TlsServer::head_requests() const {
  std::lock_guard<std::mutex> lock(mu_);
  return head_requests_;
}

std::size_t TlsServer::request_count() const {
  std::lock_guard<std::mutex> lock(mu_);
  return requests_.size();
}

void TlsServer::clear_requests() {
  std::lock_guard<std::mutex> lock(mu_);
  requests_.clear();
}

std::size_t TlsServer::connection_count() const {
  std::lock_guard<std::mutex> lock(mu_);
  return connections_;
}

std::size_t TlsServer::open_connection_count() const {
  std::lock_guard<std::mutex> lock(mu_);
  return open_sockets_.size();
}

Handler TlsServer::handler_for(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = handlers_.find(path);
  if (it != handlers_.end()) return it->second;
  return default_handler_;
}

void TlsServer::reap_finished_locked() {
  for (auto it = live_.begin(); it != live_.end();) {
    if ((*it)->done.load()) {
      (*it)->thread.join();  // the thread has left serve(); the join is immediate
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
}

void TlsServer::forget_socket(int fd) {
  std::lock_guard<std::mutex> lock(mu_);
  open_sockets_.erase(fd);
}

bool TlsServer::sleep_unless_stopped(std::chrono::milliseconds pause) {
  std::unique_lock<std::mutex> lock(mu_);
  return !stop_cv_.wait_for(lock, pause, [this] { return stopping_; });
}

void TlsServer::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    int r = ::poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) {
      if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
      continue;
    }
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      return;
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_) {
      ::close(fd);
      return;
    }
    // Replies go out as they are written: with Nagle's algorithm the tail of a large
    // body would wait for the client's delayed ACK (40 ms on Linux).
    int nodelay = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof nodelay);
    reap_finished_locked();
    ++connections_;
    open_sockets_.insert(fd);
    auto conn = std::make_unique<Connection>();
    conn->fd = fd;
    Connection* raw = conn.get();
    live_.push_back(std::move(conn));
    raw->thread = std::thread([this, raw] {
      serve(raw);
      raw->done.store(true);
    });
  }
}

namespace {

// Reads one request from `ssl`; `buf` keeps bytes that arrived after it.
bool read_request(SSL* ssl, std::string* buf, ReceivedRequest* req) {
  std::size_t head_end;
  while ((head_end = buf->find("\r\n\r\n")) == std::string::npos) {
    if (buf->size() > kMaxHeaderBytes) return false;
    char chunk[16384];
    int n = SSL_read(ssl, chunk, sizeof chunk);
    if (n <= 0) return false;
    buf->append(chunk, static_cast<std::size_t>(n));
  }
  if (!parse_head(std::string_view(*buf).substr(0, head_end), req)) return false;
  buf->erase(0, head_end + 4);

  std::string length = req->header("Content-Length");
  std::size_t want = length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10);
  if (want > kMaxRequestBody) return false;
  while (buf->size() < want) {
    char chunk[16384];
    int n = SSL_read(ssl, chunk, sizeof chunk);
    if (n <= 0) return false;
    buf->append(chunk, static_cast<std::size_t>(n));
  }
  req->body = buf->substr(0, want);
  buf->erase(0, want);
  return true;
}

}  // namespace

// Whether the next request starts arriving before the idle limit (always, without one).
bool TlsServer::wait_for_request(int fd) {
  std::chrono::milliseconds idle;
  {
    std::lock_guard<std::mutex> lock(mu_);
    idle = idle_close_;
  }
  if (idle.count() <= 0) return true;
  for (auto waited = std::chrono::milliseconds(0); waited < idle;
       waited += std::chrono::milliseconds(50)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) != 0)
      return true;  // a request, a close or an error: read_request sees which
    std::lock_guard<std::mutex> lock(mu_);
    if (stopping_) return true;
  }
  return false;
}

// Ends the sending side with FIN. Closing with unread data would send RST instead:
// drains until the client closes too (bounded, and cut short by stop()).
void TlsServer::close_after_drain(int fd) {
  ::shutdown(fd, SHUT_WR);
  for (int waited = 0; waited < kDrainLimitMs; waited += 50) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) < 0 && errno != EINTR) break;
    if (p.revents == 0) {
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) break;
      continue;
    }
    char sink[4096];
    if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
  }
}

// Runs a reply's steps; a close or a reset ends the connection here (false). Sends
// that follow one another leave in one TCP segment (corked), so that a client finds
// every record of them waiting once the first has arrived.
bool TlsServer::run_steps(void* ssl_ptr, Connection* conn, const Reply& reply) {
  SSL* ssl = static_cast<SSL*>(ssl_ptr);
  bool open = true;
  auto cork = [fd = conn->fd](int on) { setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on); };
  cork(1);
  for (const Step& step : reply.steps()) {
    if (!open) break;
    if (step.kind != Step::Kind::kSend) cork(0);
    switch (step.kind) {
      case Step::Kind::kSend:
        open = ssl_write_all(ssl, step.bytes);
        break;
      case Step::Kind::kSleep:
        open = sleep_unless_stopped(step.pause);
        cork(1);
        break;
      case Step::Kind::kClose:
        SSL_shutdown(ssl);  // close_notify; the client's answer is not awaited
        close_after_drain(conn->fd);
        open = false;
        break;
      case Step::Kind::kCloseWithoutNotify:
        close_after_drain(conn->fd);
        open = false;
        break;
      case Step::Kind::kReset: {
        linger lg{1, 0};
        setsockopt(conn->fd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
        open = false;
        break;
      }
    }
  }
  if (open) cork(0);
  return open;
}

// HTTP/2: the client's preface and frames are read, SETTINGS acknowledged, and each
// HEADERS frame answered by the default handler's reply.
void TlsServer::serve_http2(void* ssl_ptr, Connection* conn) {
  SSL* ssl = static_cast<SSL*>(ssl_ptr);
  std::string buf;
  auto fill = [&](std::size_t want) {
    while (buf.size() < want) {
      char chunk[16384];
      const int n = SSL_read(ssl, chunk, sizeof chunk);
      if (n <= 0) return false;
      buf.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
  };
  constexpr std::size_t kPreface = 24;  // "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n"
  if (!fill(kPreface) || !ssl_write_all(ssl, frame(0x4, 0, 0, ""))) return;
  buf.erase(0, kPreface);
  bool open = true;
  while (open) {
    if (buf.empty() && SSL_pending(ssl) == 0 && !wait_for_request(conn->fd)) {
      SSL_shutdown(ssl);
      close_after_drain(conn->fd);
      return;
    }
    if (!fill(9)) return;
    const std::size_t length = (static_cast<unsigned char>(buf[0]) << 16) |
                               (static_cast<unsigned char>(buf[1]) << 8) |
                               static_cast<unsigned char>(buf[2]);
    const auto type = static_cast<unsigned char>(buf[3]);
    const auto flags = static_cast<unsigned char>(buf[4]);
    const std::uint32_t stream = ((static_cast<unsigned char>(buf[5]) & 0x7fu) << 24) |
                                 (static_cast<unsigned char>(buf[6]) << 16) |
                                 (static_cast<unsigned char>(buf[7]) << 8) |
                                 static_cast<unsigned char>(buf[8]);
    if (length > kMaxHeaderBytes || !fill(9 + length)) return;
    buf.erase(0, 9 + length);
    if (type == 0x4 && !(flags & 0x1)) {
      open = ssl_write_all(ssl, frame(0x4, 0x1, 0, ""));
    } else if (type == 0x1) {
      ReceivedRequest req;
      req.stream = stream;
      req.line = "h2 stream " + std::to_string(stream);
      Handler handler;
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (stopping_) return;
        requests_.push_back(req);
        handler = default_handler_;
      }
      Reply reply = handler ? handler(req) : Reply().send(h2_headers(stream, 404, {}, true));
      open = run_steps(ssl, conn, reply);
    }
  }
}

void TlsServer::serve(Connection* conn) {
  block_sigpipe_on_this_thread();
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ssl_ctx_));
  bool open = ssl != nullptr && SSL_set_fd(ssl, conn->fd) == 1 && SSL_accept(ssl) == 1;
  if (open) {
    const unsigned char* alpn = nullptr;
    unsigned int alpn_len = 0;
    SSL_get0_alpn_selected(ssl, &alpn, &alpn_len);
    if (alpn_len == 2 && alpn[0] == 'h' && alpn[1] == '2') {
      serve_http2(ssl, conn);
      open = false;
    }
  }

  std::string buf;
  while (open) {
    if (buf.empty() && SSL_pending(ssl) == 0 && !wait_for_request(conn->fd)) {
      SSL_shutdown(ssl);
      close_after_drain(conn->fd);
      break;
    }
    ReceivedRequest req;
    if (!read_request(ssl, &buf, &req)) break;
    const bool head = req.method == "HEAD";
    Reply reply;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (stopping_) break;
      if (head) {
        head_requests_.push_back(req);
        reply = head_reply_;
      } else {
        requests_.push_back(req);
      }
    }
    if (head) {
      // answered above
    } else if (Handler h = handler_for(req.path)) {
      try {
        reply = h(req);
      } catch (const std::exception& e) {
        reply = respond(500, "Test Handler Failed", {{"Content-Type", "text/plain"}}, e.what());
      }
    } else {
      reply = respond(404, "Not Found", {{"Content-Type", "text/plain"}}, "no handler");
    }

    open = run_steps(ssl, conn, reply);
  }

  if (ssl) SSL_free(ssl);  // the socket is ours to close, not the SSL object's
  forget_socket(conn->fd);
  ::close(conn->fd);
  ERR_clear_error();
}

std::string negotiated_tls_version(uint16_t port) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  if (!ctx) return {};
  std::string version;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    SSL* ssl = SSL_new(ctx);  // no verification: only the protocol version matters here
    if (ssl && SSL_set_fd(ssl, fd) == 1 && SSL_connect(ssl) == 1) {
      version = SSL_get_version(ssl);
      SSL_shutdown(ssl);
    }
    if (ssl) SSL_free(ssl);
  }
  if (fd >= 0) ::close(fd);
  SSL_CTX_free(ctx);
  ERR_clear_error();
  return version;
}

}  // namespace czt_test
