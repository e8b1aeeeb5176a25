// One socket watched on the toolkit's event loop: the part of EventSources that
// differs per platform. Tcl has file handlers for sockets on Linux, none on Windows.
#pragma once

#include <cstdint>
#include <functional>

namespace tk {

class SocketWatch {
 public:
  // Calls `ready(readable, writable)` from the event loop whenever `socket` is
  // ready for what is wanted (at least one of read and write), until destroyed.
  // The handler may destroy this watch.
  SocketWatch(std::intptr_t socket, bool read, bool write, std::function<void(bool, bool)> ready);
  ~SocketWatch();  // stops watching
  SocketWatch(const SocketWatch&) = delete;
  SocketWatch& operator=(const SocketWatch&) = delete;

 private:
  friend struct SocketWatchEvents;  // the event loop's callbacks, one set per platform
  // Runs the handler through a copy, since the handler may destroy this watch.
  void handle(bool readable, bool writable) {
    auto ready = ready_;
    ready(readable, writable);
  }

  std::intptr_t socket_;
  bool read_;
  bool write_;
  std::function<void(bool, bool)> ready_;
  void* poll_ = nullptr;  // the pending timer, where the socket is polled
};

}  // namespace tk
