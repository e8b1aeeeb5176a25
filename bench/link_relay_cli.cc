// The link relay of the window benchmarks as a program of its own, for a benchmark
// whose window runs in another process (the Windows build under Wine): forwards a
// loopback port to 127.0.0.1:TARGET_PORT with the round trip given, prints its own
// port on one line once it listens, and runs until its standard input closes.
//
//   link_relay TARGET_PORT RTT_MS
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "link_relay.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TARGET_PORT RTT_MS\n", argv[0]);
    return 2;
  }
  const int target = std::atoi(argv[1]);
  const int rtt = std::atoi(argv[2]);
  if (target <= 0 || target > 65535 || rtt < 0) {
    std::fprintf(stderr, "link_relay: a port from 1 to 65535 and a round trip of 0 ms or more\n");
    return 2;
  }
  try {
    czt_test::LinkRelay relay(static_cast<uint16_t>(target), std::chrono::milliseconds(rtt));
    std::printf("%u\n", static_cast<unsigned>(relay.port()));
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    std::fprintf(stderr, "link_relay: %zu connections\n", relay.connection_count());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "link_relay: %s\n", e.what());
    return 1;
  }
  return 0;
}
