#include "link_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

namespace czt_test {

namespace {

using Clock = std::chrono::steady_clock;

void set_nodelay(int fd) {
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// One direction of a relayed connection: chunks wait in a queue until they are due.
class Direction {
 public:
  // `first_extra` is added to the delay of the first chunk only.
  Direction(int from, int to, Clock::duration delay, Clock::duration first_extra,
            std::atomic<uint64_t>* counter)
      : from_(from), to_(to), delay_(delay), first_extra_(first_extra), counter_(counter) {}

  void start() {
    reader_ = std::thread([this] { read_loop(); });
    writer_ = std::thread([this] { write_loop(); });
  }
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stopped_ = true;
    }
    cv_.notify_all();
  }
  void join() {
    if (reader_.joinable()) reader_.join();
    if (writer_.joinable()) writer_.join();
  }

 private:
  struct Chunk {
    Clock::time_point due;
    std::string bytes;  // empty: the sender closed its side
  };

  void read_loop() {
    std::vector<char> buf(64 * 1024);
    for (;;) {
      ssize_t n = ::recv(from_, buf.data(), buf.size(), 0);
      if (n < 0 && errno == EINTR) continue;
      // In order, and never earlier than half a round trip after arrival.
      Clock::time_point due = std::max(Clock::now() + delay_ + first_extra_, last_due_);
      first_extra_ = Clock::duration::zero();
      last_due_ = due;
      std::lock_guard<std::mutex> lock(mu_);
      if (n <= 0) {
        queue_.push_back({due, {}});
        cv_.notify_all();
        return;
      }
      if (counter_) *counter_ += static_cast<uint64_t>(n);
      queue_.push_back({due, std::string(buf.data(), static_cast<std::size_t>(n))});
      cv_.notify_all();
    }
  }

  void write_loop() {
    std::unique_lock<std::mutex> lock(mu_);
    for (;;) {
      cv_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
      if (stopped_) return;
      Clock::time_point due = queue_.front().due;
      if (cv_.wait_until(lock, due, [this] { return stopped_; })) return;
      Chunk chunk = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      if (chunk.bytes.empty()) {
        ::shutdown(to_, SHUT_WR);
        return;
      }
      if (!write_all(to_, chunk.bytes.data(), chunk.bytes.size())) {
        ::shutdown(from_, SHUT_RDWR);  // ends the reader too
        return;
      }
      lock.lock();
    }
  }

  int from_, to_;
  Clock::duration delay_;
  Clock::duration first_extra_;
  Clock::time_point last_due_;  // reader thread only
  std::atomic<uint64_t>* counter_;
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Chunk> queue_;
  bool stopped_ = false;
  std::thread reader_, writer_;
};

}  // namespace

struct LinkRelay::Pipe {
  int client = -1, server = -1;
  std::unique_ptr<Direction> up, down;
  ~Pipe() {
    ::shutdown(client, SHUT_RDWR);
    ::shutdown(server, SHUT_RDWR);
    if (up) up->stop();
    if (down) down->stop();
    if (up) up->join();
    if (down) down->join();
    ::close(client);
    ::close(server);
  }
};

LinkRelay::LinkRelay(uint16_t target_port, std::chrono::milliseconds round_trip)
    : target_port_(target_port), round_trip_(round_trip) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0)
    throw std::runtime_error(std::string("LinkRelay: socket: ") + std::strerror(errno));
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 64) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error(std::string("LinkRelay: cannot listen: ") + std::strerror(errno));
  }
  port_ = ntohs(addr.sin_port);
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC);
  acceptor_ = std::thread([this] { accept_loop(); });
}

LinkRelay::~LinkRelay() { stop(); }

std::string LinkRelay::base_url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

void LinkRelay::stop() {
  if (stopping_.exchange(true)) return;
  uint64_t one = 1;
  if (::write(wake_fd_, &one, sizeof one) < 0) {
    // The listening socket's shutdown below ends the accept loop too.
  }
  ::shutdown(listen_fd_, SHUT_RDWR);
  if (acceptor_.joinable()) acceptor_.join();
  std::list<std::unique_ptr<Pipe>> pipes;
  {
    std::lock_guard<std::mutex> lock(mu_);
    pipes.swap(pipes_);
  }
  pipes.clear();  // each Pipe closes and joins its own threads
  ::close(wake_fd_);
  ::close(listen_fd_);
}

void LinkRelay::accept_loop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0 || (fds[0].revents & POLLIN) == 0) return;
    int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(target_port_);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (server >= 0) ::close(server);
      ::close(client);
      continue;
    }
    set_nodelay(client);
    set_nodelay(server);
    ++connections_;
    const Clock::duration half = round_trip_ / 2;
    auto pipe = std::make_unique<Pipe>();
    pipe->client = client;
    pipe->server = server;
    // Over a real link the client can send only after the TCP handshake's round trip,
    // and whatever it does before its first byte comes after that: its first chunk
    // travels a round trip longer.
    pipe->up = std::make_unique<Direction>(client, server, half, round_trip_, nullptr);
    pipe->down = std::make_unique<Direction>(server, client, half, Clock::duration::zero(),
                                             &bytes_from_server_);
    pipe->up->start();
    pipe->down->start();
    std::lock_guard<std::mutex> lock(mu_);
    pipes_.push_back(std::move(pipe));
  }
}

}  // namespace czt_test
