// What a transfer in the background needs from the program's event loop: a call
// when a socket is ready, and a call when a time has come. The window's loop
// provides it (no thread, no polling); the reader never waits inside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace reader {

class EventLoop {
 public:
  enum Events : int { kReadable = 1, kWritable = 2 };

  virtual ~EventLoop() = default;

  // From now on calls `ready(events)` whenever `socket` is ready for any of the
  // `wanted` events (a mix of Events). A later call for the same socket replaces
  // this one; wanted == 0 stops watching it.
  virtual void watch_socket(std::intptr_t socket, int wanted,
                            std::function<void(int events)> ready) = 0;

  // Calls `due()` once after `delay`, replacing the timer set before; cancel_timer()
  // drops it.
  virtual void set_timer(std::chrono::milliseconds delay, std::function<void()> due) = 0;
  virtual void cancel_timer() = 0;
};

}  // namespace reader
