// Windows: the kept connection's socket is looked at with WSAPoll, which reports a
// peer's orderly close as readable; the bytes waiting (FIONREAD) tell an orderly
// close (none) from data that has arrived. A reset shows as an error or hang-up.
#include "reader/socket_state.h"

#include <winsock2.h>

namespace reader {

bool peer_has_closed(std::intptr_t socket) {
  const SOCKET s = static_cast<SOCKET>(socket);
  WSAPOLLFD p{};
  p.fd = s;
  p.events = POLLRDNORM;
  if (WSAPoll(&p, 1, 0) != 1) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(p.revents & POLLRDNORM)) return false;
  u_long waiting = 0;
  if (ioctlsocket(s, FIONREAD, &waiting) != 0) return true;
  return waiting == 0;
}

}  // namespace reader
