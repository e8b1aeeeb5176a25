// A loopback TCP relay that imitates a long-distance link, for the link benchmark.
//
// It listens on 127.0.0.1 at an ephemeral port and forwards every accepted
// connection to 127.0.0.1:target_port. Each chunk read on one side is written to
// the other side half a round trip after it arrived, in both directions, in order; a
// close is passed on the same way. Connecting to a real far server takes one round
// trip before the client can send, so the client's first chunk is delivered one and
// a half round trips after it arrived. Bandwidth and TCP's congestion window are not
// imitated: only the delay.
//
// Counts connections and the bytes that came from the server, so a benchmark can
// report what a lookup costs on the wire (TLS records included).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace czt_test {

class LinkRelay {
 public:
  // Starts at once; throws std::runtime_error when it cannot listen.
  LinkRelay(uint16_t target_port, std::chrono::milliseconds round_trip);
  ~LinkRelay();
  LinkRelay(const LinkRelay&) = delete;
  LinkRelay& operator=(const LinkRelay&) = delete;

  uint16_t port() const { return port_; }
  // "https://127.0.0.1:PORT/"
  std::string base_url() const;

  std::size_t connection_count() const { return connections_.load(); }
  uint64_t bytes_from_server() const { return bytes_from_server_.load(); }

  // Closes every connection and joins every thread; the destructor calls it.
  void stop();

 private:
  struct Pipe;
  void accept_loop();

  uint16_t target_port_;
  std::chrono::milliseconds round_trip_;
  int listen_fd_ = -1;
  int wake_fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<std::size_t> connections_{0};
  std::atomic<uint64_t> bytes_from_server_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mu_;
  std::list<std::unique_ptr<Pipe>> pipes_;
  std::thread acceptor_;
};

}  // namespace czt_test
