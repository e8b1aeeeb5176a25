// Every limit and time of the reader's HTTP client, each with its default and why:
// the one place where a request's limits, the kept connection's life or the warm-up's
// spacing is changed. RequestOptions are handed to the client (the program takes the
// defaults; tests shorten the limits); the caps below hold for every client.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace reader {

struct RequestOptions {
  // Establishing the connection: name resolution, TCP and TLS handshakes.
  // Default: 20 s, which covers a slow mobile link and still ends a lookup of an
  // offline computer while the user waits.
  long connect_timeout_s = 20;

  // Each wait for data from the server, counted from the moment the connection is
  // ready; the only limit on a live transfer (no limit on the whole, so a server that
  // is slow but never silent for this long is read to the end).
  // Default: 20 s, as for connecting.
  long data_timeout_s = 20;

  // Redirects followed for one get(); one more fails as kTooManyRedirects.
  // Default: 30, libcurl's own bound; the site's pages need one or two.
  long max_redirects = 30;

  // A request sent on a kept connection idle for at least this long that dies before
  // any byte of the answer goes out again on one new connection: the server closed the
  // connection for idleness while the request was on its way, and never read it. Such
  // closes come after seconds of idleness; a request on a connection used more recently,
  // or on a new one, fails when its connection dies.
  // Default: 2 s.
  std::chrono::seconds resend_after_idle{2};

  // A kept connection idle this long is not used again.
  // Default: 118 s, libcurl's own default, set here so that the warm-up and the lookups
  // agree on what counts as kept.
  std::chrono::seconds max_kept_idle{118};

  // The warm-up (HttpClient::warm_up): the total limit of one.
  // Default: 3 s. A warm-up is three round trips (TCP, TLS, the HEAD); one that takes
  // longer is on a link where it no longer helps, and the lookup connects itself.
  long warm_up_limit_s = 3;

  // The least time between the starts of two warm-ups.
  // Default: 5 s. The signs of a coming lookup (a key, the pointer, the focus) come in
  // bursts; one warm-up serves them all.
  long warm_up_interval_s = 5;

  // How long a lookup waits, under HTTP/1.1, for the answer to the warm-up's HEAD once
  // it has gone out: twice the warm connection's round trip (one for the answer, one
  // for a loaded path's jitter) plus this allowance for the server to answer a HEAD,
  // kept within the floor and the ceiling.
  // Default: 100 ms.
  std::chrono::milliseconds warm_up_head_allowance{100};
  // Default: 150 ms, so that a scheduler hiccup on a near server does not drop a
  // healthy warm-up.
  std::chrono::milliseconds warm_up_head_grace_floor{150};
  // Default: 1 s, which still covers a satellite link's round trip (600-700 ms) with
  // the allowance, and bounds what a HEAD that never comes adds to a lookup. The same
  // ceiling bounds the wait for a warm-up's TLS handshake still under way.
  std::chrono::milliseconds warm_up_head_grace_ceiling{1000};

  std::string ca_file;  // tests only: trust this CA bundle instead of the system's
  // Tests only: "host:port:address[,address...]" entries that pin name resolution.
  std::vector<std::string> resolve;
};

// The largest body kept, counted after decoding; a larger one fails as kTooLarge.
// Real pages are about 100 KB.
inline constexpr std::size_t kMaxBodyBytes = 8u * 1024 * 1024;

// Interim (1xx) answers accepted before a response; one more ends the transfer. A
// server that keeps sending them would otherwise hold the transfer open for as long
// as it liked (each one counts as data).
inline constexpr int kMaxInterimAnswers = 5;

// The most bytes of a reason phrase kept; a real one is a few words.
inline constexpr std::size_t kMaxReasonChars = 200;

// The most bytes of a failure's detail. A detail may quote a URL or a message from the
// server; the dialog needs only its start.
inline constexpr std::size_t kMaxDetailChars = 300;

}  // namespace reader
