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
//   - The protocol a handshake agreed on: asked of the connection's Schannel context
//     (libcurl hands it out) once libcurl says the handshake is done.
#include "reader/tls_hooks.h"

#include <windows.h>
#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>

namespace reader {

CURLcode install_tls_hooks(CURL*, TlsCounters*) { return CURLE_OK; }

bool handshake_agreed_on_h2(CURL* easy, const TlsCounters&, std::uint64_t) {
  // Before the handshake is done the context may not exist yet.
  curl_off_t handshakes_done_us = 0;
  if (curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME_T, &handshakes_done_us) != CURLE_OK ||
      handshakes_done_us <= 0) {
    return false;
  }
  curl_tlssessioninfo* session = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK || !session ||
      session->backend != CURLSSLBACKEND_SCHANNEL || !session->internals) {
    return false;
  }
  SecPkgContext_ApplicationProtocol alpn{};
  if (QueryContextAttributesW(static_cast<CtxtHandle*>(session->internals),
                              SECPKG_ATTR_APPLICATION_PROTOCOL, &alpn) != SEC_E_OK) {
    return false;
  }
  return alpn.ProtoNegoStatus == SecApplicationProtocolNegotiationStatus_Success &&
         alpn.ProtocolIdSize == 2 && alpn.ProtocolId[0] == 'h' && alpn.ProtocolId[1] == '2';
}

}  // namespace reader
