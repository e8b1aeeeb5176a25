// The one platform-specific look at a socket: what waits on a kept connection's
// socket, seen without reading from it; and closing one.
#pragma once

#include <cstdint>

namespace reader {

enum class SocketState {
  kQuiet,     // nothing has arrived: the connection may carry the next request
  kHasInput,  // bytes, the peer's close or an error wait to be read
  kUnknown,   // the platform cannot tell
};

// What waits on `socket` now; never blocks.
SocketState socket_state(std::intptr_t socket);

// Whether `socket`'s connection to its peer is made (the TCP handshake done); false for
// a socket still connecting, failed, or not a socket. Never blocks.
bool socket_connected(std::intptr_t socket);

// Closes a socket that libcurl opened; 0 on success, as libcurl expects.
int close_socket(std::intptr_t socket);

}  // namespace reader
