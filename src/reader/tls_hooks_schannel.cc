#include "reader/tls_hooks.h"

namespace reader {

// Schannel offers libcurl no context hook: nothing is counted, and the rules that
// need the counts rest on libcurl's own judgement.
CURLcode install_tls_hooks(CURL*, TlsCounters*) { return CURLE_OK; }

}  // namespace reader
