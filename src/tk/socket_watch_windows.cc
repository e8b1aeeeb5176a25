// Windows: Tcl has no file handlers for sockets, so a watched socket is offered to
// its handler every few milliseconds, only while it is watched (libcurl takes a
// socket that is not ready in its stride). Watches last one connection set-up.
#include "tk/socket_watch.h"

#include <tcl.h>

#include <utility>

namespace tk {
namespace {

constexpr int kPollMs = 5;

}  // namespace

struct SocketWatchEvents {
  static void fire(ClientData data) {
    auto* watch = static_cast<SocketWatch*>(data);
    // The next poll first: the handler may destroy the watch, which cancels it.
    watch->poll_ = Tcl_CreateTimerHandler(kPollMs, &SocketWatchEvents::fire, watch);
    watch->handle(watch->read_, watch->write_);
  }
};

SocketWatch::SocketWatch(std::intptr_t socket, bool read, bool write,
                         std::function<void(bool, bool)> ready)
    : socket_(socket), read_(read), write_(write), ready_(std::move(ready)) {
  poll_ = Tcl_CreateTimerHandler(kPollMs, &SocketWatchEvents::fire, this);
}

SocketWatch::~SocketWatch() { Tcl_DeleteTimerHandler(static_cast<Tcl_TimerToken>(poll_)); }

}  // namespace tk
