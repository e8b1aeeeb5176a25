#include "tk/event_sources.h"

#include <tcl.h>

#include <utility>

namespace tk {

// The timer's handler is kept in a shared record and run through a copy, so a
// handler that sets a new timer does not free the function it is running.
struct EventSources::Timer {
  Tcl_TimerToken token = nullptr;
  std::function<void()> due;
};

EventSources::~EventSources() {
  watches_.clear();
  cancel_timer();
}

void EventSources::watch_socket(std::intptr_t socket, bool read, bool write,
                                std::function<void(bool, bool)> ready) {
  watches_.erase(socket);
  if (!read && !write) return;
  watches_[socket] = std::make_unique<SocketWatch>(socket, read, write, std::move(ready));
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
