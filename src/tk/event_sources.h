// Socket and timer events of the toolkit's event loop, for work that must go on
// while the window stays responsive (a connection opened in the background). The
// handlers run from the event loop like any other event; nothing here blocks or
// starts a thread. Only one thread (the window's) may use an EventSources.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "tk/socket_watch.h"

namespace tk {

class EventSources {
 public:
  EventSources() = default;
  ~EventSources();  // stops every watch and the timer
  EventSources(const EventSources&) = delete;
  EventSources& operator=(const EventSources&) = delete;

  // Calls `ready(readable, writable)` whenever `socket` is ready for what is wanted;
  // a later call for the same socket replaces this one, and wanting neither stops
  // watching it. The handler may change or stop any watch, its own included.
  void watch_socket(std::intptr_t socket, bool read, bool write,
                    std::function<void(bool, bool)> ready);

  // Calls `due()` once after `ms` milliseconds, replacing the timer set before.
  void set_timer(long ms, std::function<void()> due);
  void cancel_timer();

  std::size_t watched_count() const { return watches_.size(); }
  bool timer_pending() const;

 private:
  struct Timer;

  std::map<std::intptr_t, std::unique_ptr<SocketWatch>> watches_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace tk
