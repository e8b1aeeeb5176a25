#include <openssl/ssl.h>

#include "reader/tls_hooks.h"

namespace reader {
namespace {

// Every TLS message that arrives. TLS 1.3 names a record's real type in its inner
// content type (on the wire every record is "application data"); TLS 1.2 in the
// record header.
void on_tls_message(int write_p, int, int content_type, const void* buf, size_t len, SSL* ssl,
                    void* arg) noexcept {
  if (write_p != 0 || len < 1) return;
  auto* counters = static_cast<TlsCounters*>(arg);
  const auto* bytes = static_cast<const unsigned char*>(buf);
  const int record_type =
      SSL_version(ssl) == TLS1_3_VERSION ? SSL3_RT_INNER_CONTENT_TYPE : SSL3_RT_HEADER;
  if (content_type == record_type && bytes[0] == SSL3_RT_APPLICATION_DATA) ++counters->data_records;
  if (content_type == SSL3_RT_ALERT && len >= 2 && bytes[1] == SSL_AD_CLOSE_NOTIFY)
    ++counters->close_notifies;
  // The server's Finished ends its part of the handshake; ALPN was agreed before it.
  if (content_type == SSL3_RT_HANDSHAKE && bytes[0] == SSL3_MT_FINISHED) {
    const unsigned char* alpn = nullptr;
    unsigned int alpn_len = 0;
    SSL_get0_alpn_selected(ssl, &alpn, &alpn_len);
    counters->latest_alpn_h2 = alpn_len == 2 && alpn[0] == 'h' && alpn[1] == '2';
    ++counters->handshakes;
  }
}

// libcurl calls this for each new connection's context, before the connection uses it.
CURLcode on_ssl_context(CURL*, void* ssl_ctx, void* counters) noexcept {
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  SSL_CTX_set_msg_callback(ctx, &on_tls_message);
  SSL_CTX_set_msg_callback_arg(ctx, counters);
  return CURLE_OK;
}

}  // namespace

CURLcode install_tls_hooks(CURL* easy, TlsCounters* counters) {
  if (CURLcode rc = curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &on_ssl_context);
      rc != CURLE_OK)
    return rc;
  counters->counting = true;
  return curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, counters);
}

bool handshake_agreed_on_h2(CURL*, const TlsCounters& counters, std::uint64_t handshakes_before) {
  return counters.handshakes > handshakes_before && counters.latest_alpn_h2;
}

}  // namespace reader
