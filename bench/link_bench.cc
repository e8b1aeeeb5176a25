// Lookups over an imitated long-distance link: the 70 KB word page fetched and read
// through a loopback relay that delays every chunk by half a round trip each way
// (tests/support/link_relay.h), beside the same lookups on the direct loopback, and
// beside the curl command line fetching the same URL twice in one run over the same
// relay. Every figure that is a time is (time over the relay - the same on the direct
// loopback) / round trip: the round trips the link adds.
//
//   link_bench [--rtt MS] [--rounds N] [--lookups K] [--curl PROGRAM] [--json]
//
// Each round makes a new client (as a new run of the program does) and looks the
// word up K times with it. The server runs in a child process; both sides trust the
// system CA bundle plus the test CA.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "bench_stats.h"
#include "fixture_pages.h"
#include "link_relay.h"
#include "reader/site_reader.h"
#include "tls_server.h"
#include "window_harness.h"

namespace {

using czt_bench::Clock;
using czt_bench::median;
using czt_bench::ms_since;

[[noreturn]] void fail(const std::string& why) { czt_bench::fail("link_bench", why); }

struct Lookups {
  std::vector<double> first_ms, repeat_ms;
  std::vector<double> first_bytes, repeat_bytes;  // from the server, on the wire (relay only)
  std::vector<double> connections;                // per client of K lookups (relay only)
};

// `rounds` clients, each looking the word up `lookups` times.
Lookups run_ours(const std::string& base_url, const czt_test::LinkRelay* relay, int rounds,
                 int lookups) {
  Lookups out;
  reader::RequestOptions options;
  options.ca_file = czt_test::system_and_test_ca_file();
  for (int r = 0; r < rounds; ++r) {
    reader::SiteReader site_reader(reader::Site{base_url, options});
    const size_t connections_before = relay ? relay->connection_count() : 0;
    for (int i = 0; i < lookups; ++i) {
      const uint64_t bytes_before = relay ? relay->bytes_from_server() : 0;
      auto t0 = Clock::now();
      const reader::PageResult result = site_reader.look_up(czt_bench::kVerbWord);
      const double ms = ms_since(t0);
      if (!std::holds_alternative<reader::FoundTable>(result)) fail("the page has no table");
      const double bytes =
          relay ? static_cast<double>(relay->bytes_from_server() - bytes_before) : 0;
      (i == 0 ? out.first_ms : out.repeat_ms).push_back(ms);
      (i == 0 ? out.first_bytes : out.repeat_bytes).push_back(bytes);
    }
    if (relay)
      out.connections.push_back(
          static_cast<double>(relay->connection_count() - connections_before));
  }
  return out;
}

// The curl command line fetching the URL twice in one run: first and warm fetch.
Lookups run_curl(const std::string& curl, const std::string& url, bool compressed,
                 const czt_test::LinkRelay* relay, int rounds) {
  Lookups out;
  const std::string command = curl + " -s " + (compressed ? "--compressed " : "") + "--cacert '" +
                              czt_test::system_and_test_ca_file() +
                              "' -o /dev/null -o /dev/null -w '%{time_total}\\n' '" + url + "' '" +
                              url + "'";
  for (int r = 0; r < rounds; ++r) {
    const size_t connections_before = relay ? relay->connection_count() : 0;
    const uint64_t bytes_before = relay ? relay->bytes_from_server() : 0;
    FILE* p = popen(command.c_str(), "r");
    if (!p) fail("cannot run " + curl);
    double first = -1, warm = -1;
    if (std::fscanf(p, "%lf %lf", &first, &warm) != 2) fail("unexpected output from " + command);
    if (pclose(p) != 0) fail(command + " failed");
    out.first_ms.push_back(first * 1000);
    out.repeat_ms.push_back(warm * 1000);
    if (relay) {
      out.first_bytes.push_back(
          static_cast<double>(relay->bytes_from_server() - bytes_before));  // both fetches
      out.connections.push_back(
          static_cast<double>(relay->connection_count() - connections_before));
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int rtt_ms = 100, rounds = 5, lookups = 7;
  bool json = false;
  std::string curl = "curl";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rtt" && i + 1 < argc) {
      rtt_ms = std::atoi(argv[++i]);
    } else if (a == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (a == "--lookups" && i + 1 < argc) {
      lookups = std::atoi(argv[++i]);
    } else if (a == "--curl" && i + 1 < argc) {
      curl = argv[++i];
    } else if (a == "--json") {
      json = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--rtt MS] [--rounds N] [--lookups K] [--curl PROGRAM] [--json]\n",
                   argv[0]);
      return 2;
    }
  }
  if (rounds < 1 || lookups < 2 || rtt_ms < 1)
    fail("need at least one round, two lookups and a round trip");
  czt_test::unset_proxy_environment();
  const std::string page = czt_bench::verb_word_page();
  czt_bench::ServerProcess server(
      std::map<std::string, std::string>{{czt_bench::word_query(czt_bench::kVerbWord), page}});
  const std::string direct = server.base_url();
  czt_test::LinkRelay relay(static_cast<uint16_t>(server.port()),
                            std::chrono::milliseconds(rtt_ms));
  const std::string direct_url = reader::word_page_url(direct, czt_bench::kVerbWord);
  const std::string link_url = reader::word_page_url(relay.base_url(), czt_bench::kVerbWord);

  run_ours(direct, nullptr, 1, 2);  // warm-up: page cache, libraries, CA file in the OS cache
  const Lookups ours_direct = run_ours(direct, nullptr, rounds, lookups);
  const Lookups ours_link = run_ours(relay.base_url(), &relay, rounds, lookups);
  const Lookups curl_direct = run_curl(curl, direct_url, false, nullptr, rounds);
  const Lookups curl_link = run_curl(curl, link_url, false, &relay, rounds);
  const Lookups curlz_direct = run_curl(curl, direct_url, true, nullptr, rounds);
  const Lookups curlz_link = run_curl(curl, link_url, true, &relay, rounds);

  const double rtt = rtt_ms;
  auto added = [rtt](const std::vector<double>& link, const std::vector<double>& direct) {
    return (median(link) - median(direct)) / rtt;
  };
  const double first = added(ours_link.first_ms, ours_direct.first_ms);
  const double repeat = added(ours_link.repeat_ms, ours_direct.repeat_ms);
  const double curl_first = added(curl_link.first_ms, curl_direct.first_ms);
  const double curl_warm = added(curl_link.repeat_ms, curl_direct.repeat_ms);
  const double curlz_first = added(curlz_link.first_ms, curlz_direct.first_ms);
  const double curlz_warm = added(curlz_link.repeat_ms, curlz_direct.repeat_ms);
  const double connections = median(ours_link.connections);
  const double first_bytes = median(ours_link.first_bytes),
               repeat_bytes = median(ours_link.repeat_bytes);

  if (json) {
    std::printf(
        "{\"rtt_ms\": %d, \"rounds\": %d, \"lookups\": %d, \"page_bytes\": %zu, "
        "\"first_rtt\": %.3f, \"repeat_rtt\": %.3f, \"connections\": %.0f, \"first_bytes\": %.0f, "
        "\"repeat_bytes\": %.0f, \"first_direct_ms\": %.2f, \"repeat_direct_ms\": %.2f, "
        "\"curl_first_rtt\": %.3f, \"curl_warm_rtt\": %.3f, \"curl_bytes_two_fetches\": %.0f, "
        "\"curl_compressed_first_rtt\": %.3f, \"curl_compressed_warm_rtt\": %.3f, "
        "\"curl_compressed_bytes_two_fetches\": %.0f}\n",
        rtt_ms, rounds, lookups, page.size(), first, repeat, connections, first_bytes, repeat_bytes,
        median(ours_direct.first_ms), median(ours_direct.repeat_ms), curl_first, curl_warm,
        median(curl_link.first_bytes), curlz_first, curlz_warm, median(curlz_link.first_bytes));
    return 0;
  }
  std::printf(
      "link: relay with RTT %d ms; %zu-byte word page; %d rounds of %d lookups (a new client each "
      "round)\n",
      rtt_ms, page.size(), rounds, lookups);
  std::printf("first lookup:           %.2f RTT added (direct loopback %.1f ms)\n", first,
              median(ours_direct.first_ms));
  std::printf("repeat lookup (median): %.2f RTT added (direct loopback %.1f ms)\n", repeat,
              median(ours_direct.repeat_ms));
  std::printf("connections for %d lookups: %.0f\n", lookups, connections);
  std::printf("bytes from the server: first lookup %.0f, repeat lookup %.0f\n", first_bytes,
              repeat_bytes);
  std::printf("curl, first / warm fetch: %.2f / %.2f RTT added, %.0f bytes for both\n", curl_first,
              curl_warm, median(curl_link.first_bytes));
  std::printf("curl --compressed, first / warm fetch: %.2f / %.2f RTT added, %.0f bytes for both\n",
              curlz_first, curlz_warm, median(curlz_link.first_bytes));
  std::printf(
      "targets: repeat <= 1.2 RTT (%s); first <= curl's first + 0.2 RTT = %.2f (%s); connections 1 "
      "(%s); "
      "bytes <= 20 KB (%s)\n",
      repeat <= 1.2 ? "met" : "NOT met", curl_first + 0.2,
      first <= curl_first + 0.2 ? "met" : "NOT met", connections == 1 ? "met" : "NOT met",
      repeat_bytes <= 20 * 1024 ? "met" : "NOT met");
  return 0;
}
