// What the request rules need from the TLS library under libcurl, set on one easy
// handle: counts of the records that arrive, on every connection the handle opens.
//   - records of application data: the client can tell whether a request got any
//     byte of an answer, even a partial status line;
//   - close_notify alerts: a body whose end is set by the connection closing is
//     whole only when the server said so (a bare TCP close may be a cut);
//   - the protocol the latest handshake agreed on by ALPN: a lookup that comes while
//     a connection is being opened knows from it, before any answer, whether it may
//     share that connection (HTTP/2).
// One form per TLS library, chosen by CMake (czt_tls_source): tls_hooks_openssl.cc,
// tls_hooks_schannel.cc; where the library offers no hook, what can be read from the
// connection instead.
#pragma once

#include <curl/curl.h>

#include <cstdint>

namespace reader {

struct TlsCounters {
  bool counting = false;  // the TLS library lets the hooks count; else the counts stay 0
  std::uint64_t data_records = 0;
  std::uint64_t close_notifies = 0;
  std::uint64_t handshakes = 0;  // server Finished messages seen: handshakes done
  bool latest_alpn_h2 = false;   // the latest handshake agreed on "h2"
};

// Sets the hooks on `easy`; *counters must outlive every transfer of the handle.
// Returns libcurl's refusal, or CURLE_OK.
CURLcode install_tls_hooks(CURL* easy, TlsCounters* counters);

// Whether the TLS handshake of the transfer under way on `easy` has finished and
// agreed on "h2" by ALPN: where the hooks count, a handshake since the count was
// `handshakes_before` whose ALPN was h2; where no hook sees the handshake, what the
// transfer's connection itself says once its handshake is done.
bool handshake_agreed_on_h2(CURL* easy, const TlsCounters& counters,
                            std::uint64_t handshakes_before);

// Whether any byte of an answer may have arrived since the data record count was
// `records_at_request`. Where nothing is counted that cannot be ruled out, so it is
// always true there: a request is never sent again on the guess that its answer had
// not begun (a partial status line leaves no other trace).
inline bool answer_may_have_begun(const TlsCounters& counters, std::uint64_t records_at_request) {
  return !counters.counting || counters.data_records != records_at_request;
}

}  // namespace reader
