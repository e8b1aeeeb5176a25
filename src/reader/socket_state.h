// The one platform-specific piece of the HTTP client: looking at a kept connection's
// socket without reading from it.
#pragma once

#include <cstdint>

namespace reader {

// True when the peer has ended the connection on `socket` (an orderly close or a
// reset has arrived, possibly behind unread data). False when it is open, and when
// the platform cannot tell.
bool peer_has_closed(std::intptr_t socket);

}  // namespace reader
