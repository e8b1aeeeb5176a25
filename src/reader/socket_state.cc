#include "reader/socket_state.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace reader {

SocketState socket_state(std::intptr_t socket) {
  // POLLRDHUP reports the peer's FIN even when data (a TLS close_notify, say) is
  // queued before it; POLLIN reports bytes the last answer left behind.
  pollfd p{static_cast<int>(socket), POLLIN | POLLRDHUP, 0};
  const int n = ::poll(&p, 1, 0);
  if (n < 0) return SocketState::kUnknown;
  return n == 0 ? SocketState::kQuiet : SocketState::kHasInput;
}

bool socket_connected(std::intptr_t socket) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  return ::getpeername(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

int close_socket(std::intptr_t socket) { return ::close(static_cast<int>(socket)); }

}  // namespace reader
