#include "reader/socket_state.h"

#if defined(__linux__)
#include <poll.h>
#endif

namespace reader {

bool peer_has_closed(std::intptr_t socket) {
#if defined(__linux__)
  // POLLRDHUP reports the peer's FIN even when data (a TLS close_notify, say) is
  // queued before it, which a one-byte peek cannot see past.
  pollfd p{static_cast<int>(socket), POLLRDHUP, 0};
  if (::poll(&p, 1, 0) != 1) return false;
  return (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
#else
  (void)socket;
  return false;  // libcurl's own check of a kept connection still applies
#endif
}

}  // namespace reader
