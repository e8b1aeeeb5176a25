// Linux: a Tcl file handler on the socket.
#include "tk/socket_watch.h"

#include <tcl.h>

#include <utility>

namespace tk {

struct SocketWatchEvents {
  static void fire(ClientData data, int mask) {
    static_cast<SocketWatch*>(data)->handle((mask & TCL_READABLE) != 0, (mask & TCL_WRITABLE) != 0);
  }
};

SocketWatch::SocketWatch(std::intptr_t socket, bool read, bool write,
                         std::function<void(bool, bool)> ready)
    : socket_(socket), read_(read), write_(write), ready_(std::move(ready)) {
  const int mask = (read ? TCL_READABLE : 0) | (write ? TCL_WRITABLE : 0);
  Tcl_CreateFileHandler(static_cast<int>(socket_), mask, &SocketWatchEvents::fire, this);
}

SocketWatch::~SocketWatch() { Tcl_DeleteFileHandler(static_cast<int>(socket_)); }

}  // namespace tk
