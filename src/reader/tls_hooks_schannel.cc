// libcurl's Schannel backend (the Windows build) offers no hook into the TLS session, so
// nothing is counted (counting stays false) and the rules that need the counts go as follows.
//   - Whether part of an answer arrived: it cannot be seen when the bytes that came
//     are short of a whole status line, and libcurl then takes the answer for not
//     begun and sends the request again on a new connection. So a request is never
//     sent again here (answer_may_have_begun is always true): a lookup whose kept
//     connection died fails with its message, and the user's next Enter asks anew.
//     A kept connection that the server closed while idle is still seen before the
//     request goes out (socket_state), and left for a new one.
//   - A body that ends where the connection closes: libcurl's Schannel code itself
//     fails the read (CURLE_RECV_ERROR) when the connection closes without the
//     server's close_notify, so a cut body is not taken for whole.
#include "reader/tls_hooks.h"

namespace reader {

CURLcode install_tls_hooks(CURL*, TlsCounters*) { return CURLE_OK; }

}  // namespace reader
