#include "tk/event_sources.h"

#include <tcl.h>

#include <utility>

namespace tk {

// Each source's handler is kept in a shared record and run through a copy of the
// pointer, so a handler that replaces or stops its own watch does not free the
// function it is running.
struct EventSources::Watch {
  std::intptr_t socket;
  bool read = false;
  bool write = false;
  std::function<void(bool, bool)> ready;
  Tcl_TimerToken poll = nullptr;  // the form without file handlers
};

struct EventSources::Timer {
  Tcl_TimerToken token = nullptr;
  std::function<void()> due;
};

namespace {

#ifdef _WIN32
// Tcl on Windows has no file handlers for sockets: a watched socket is offered to
// its handler every few milliseconds, only while it is watched (libcurl takes a
// socket that is not ready in its stride). Watches last one connection set-up.
constexpr int kWindowsPollMs = 5;
#endif

}  // namespace

EventSources::~EventSources() {
  while (!watches_.empty()) stop_watch(watches_.begin()->first);
  cancel_timer();
}

void EventSources::stop_watch(std::intptr_t socket) {
  auto it = watches_.find(socket);
  if (it == watches_.end()) return;
#ifdef _WIN32
  if (it->second->poll) Tcl_DeleteTimerHandler(it->second->poll);
#else
  Tcl_DeleteFileHandler(static_cast<int>(socket));
#endif
  watches_.erase(it);
}

void EventSources::watch_socket(std::intptr_t socket, bool read, bool write, std::function<void(bool, bool)> ready) {
  stop_watch(socket);
  if (!read && !write) return;
  auto watch = std::make_shared<Watch>();
  watch->socket = socket;
  watch->read = read;
  watch->write = write;
  watch->ready = std::move(ready);
  watches_[socket] = watch;
#ifdef _WIN32
  struct Poll {
    static void fire(ClientData data) {
      auto* w = static_cast<Watch*>(data);
      w->poll = Tcl_CreateTimerHandler(kWindowsPollMs, &Poll::fire, w);
      auto run = w->ready;  // the handler may stop this watch
      run(w->read, w->write);
    }
  };
  watch->poll = Tcl_CreateTimerHandler(kWindowsPollMs, &Poll::fire, watch.get());
#else
  struct File {
    static void fire(ClientData data, int mask) {
      auto* w = static_cast<Watch*>(data);
      auto run = w->ready;  // the handler may stop this watch
      run((mask & TCL_READABLE) != 0, (mask & TCL_WRITABLE) != 0);
    }
  };
  const int mask = (read ? TCL_READABLE : 0) | (write ? TCL_WRITABLE : 0);
  Tcl_CreateFileHandler(static_cast<int>(socket), mask, &File::fire, watch.get());
#endif
}

void EventSources::set_timer(long ms, std::function<void()> due) {
  cancel_timer();
  auto timer = std::make_shared<Timer>();
  timer->due = std::move(due);
  timer_ = timer;
  struct Fire {
    static void run(ClientData data) {
      auto* t = static_cast<Timer*>(data);
      t->token = nullptr;
      auto due = t->due;  // the handler may set a new timer, freeing this one
      due();
    }
  };
  timer->token = Tcl_CreateTimerHandler(static_cast<int>(ms), &Fire::run, timer.get());
}

bool EventSources::timer_pending() const { return timer_ && timer_->token; }

void EventSources::cancel_timer() {
  if (timer_ && timer_->token) Tcl_DeleteTimerHandler(timer_->token);
  timer_.reset();
}

}  // namespace tk
