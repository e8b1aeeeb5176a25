// Windows: WSAPoll reports bytes, the peer's orderly close and a reset all as
// something to read (or as a hang-up or error), which is all the caller asks.
#include "reader/socket_state.h"

#include <winsock2.h>

namespace reader {

SocketState socket_state(std::intptr_t socket) {
  WSAPOLLFD p{};
  p.fd = static_cast<SOCKET>(socket);
  p.events = POLLRDNORM;
  const int n = WSAPoll(&p, 1, 0);
  if (n == SOCKET_ERROR) return SocketState::kUnknown;
  return n == 0 ? SocketState::kQuiet : SocketState::kHasInput;
}

bool socket_connected(std::intptr_t socket) {
  sockaddr_storage peer{};
  int size = sizeof peer;
  return getpeername(static_cast<SOCKET>(socket), reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

int close_socket(std::intptr_t socket) { return closesocket(static_cast<SOCKET>(socket)); }

}  // namespace reader
