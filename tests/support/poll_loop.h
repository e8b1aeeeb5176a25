// An event loop for the reader's background transfers in tests without a window:
// poll() over the watched sockets and one timer, run until a condition holds.
#pragma once

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "reader/event_loop.h"

namespace czt_test {

class PollLoop : public reader::EventLoop {
 public:
  using Clock = std::chrono::steady_clock;

  void watch_socket(std::intptr_t socket, int wanted, std::function<void(int)> ready) override {
    if (wanted == 0) {
      watches_.erase(socket);
    } else {
      watches_[socket] = Watch{wanted, std::move(ready)};
    }
  }
  void set_timer(std::chrono::milliseconds delay, std::function<void()> due) override {
    timer_at_ = Clock::now() + delay;
    due_ = std::move(due);
  }
  void cancel_timer() override { due_ = nullptr; }

  // Runs the loop until `done()` holds or `limit` has passed; returns done().
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!done() && Clock::now() < until) run_once(std::chrono::milliseconds(10));
    return done();
  }

  // Runs the loop for `time`.
  void run_for(std::chrono::milliseconds time) {
    run_until([] { return false; }, time);
  }

  std::size_t watched_count() const { return watches_.size(); }
  bool timer_pending() const { return static_cast<bool>(due_); }

 private:
  struct Watch {
    int wanted = 0;
    std::function<void(int)> ready;
  };

  void run_once(std::chrono::milliseconds most) {
    std::vector<pollfd> fds;
    for (const auto& [socket, w] : watches_) {
      short events = 0;
      if (w.wanted & kReadable) events |= POLLIN;
      if (w.wanted & kWritable) events |= POLLOUT;
      fds.push_back(pollfd{static_cast<int>(socket), events, 0});
    }
    auto wait = most;
    if (due_) {
      const auto to_timer =
          std::chrono::duration_cast<std::chrono::milliseconds>(timer_at_ - Clock::now());
      wait = std::max(std::chrono::milliseconds(0), std::min(wait, to_timer));
    }
    ::poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    for (const pollfd& p : fds) {
      if (p.revents == 0) continue;
      int events = 0;
      if (p.revents & (POLLIN | POLLHUP | POLLERR)) events |= kReadable;
      if (p.revents & (POLLOUT | POLLERR)) events |= kWritable;
      auto it = watches_.find(p.fd);
      if (it == watches_.end()) continue;  // dropped by an earlier call of this round
      auto ready = it->second.ready;       // a copy: the call may replace the watch
      ready(events);
    }
    if (due_ && Clock::now() >= timer_at_) {
      auto due = std::move(due_);
      due_ = nullptr;
      due();
    }
  }

  std::map<std::intptr_t, Watch> watches_;
  Clock::time_point timer_at_;
  std::function<void()> due_;
};

}  // namespace czt_test
