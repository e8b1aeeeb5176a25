// HTTP/2 on Windows, against nginx (a real HTTP/2 server) that the runner starts
// (tests/windows/nginx_site.sh; CZT_H2_TEST_PORT, CZT_H2_SLOW_HEAD_PORT and its log,
// CZT_H2_TEST_LOG): the cross-built libcurl (nghttp2, Schannel's ALPN) agrees on h2
// with the server, the warmed connection carries the lookups, and a Return while the
// warm-up's HEAD is still unanswered sends its request beside the HEAD on the warming
// connection at once (libcurl's PIPEWAIT), which needs the protocol of a handshake
// that has just ended: read from Schannel; a Return while that handshake still crosses
// a long link (CZT_H2_LINK_PORT: the same server behind a 200 ms round trip) waits
// for the warming connection rather than opening a second one. The runner has Wine
// report Windows 10 to this suite, as Schannel offers ALPN from Windows 8.1 on.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "reader/http_request.h"
#include "settled_window.h"

namespace czt_test {
namespace {

using std::chrono::milliseconds;

const char kHradFirstCell[] = "hrad";

// One line of nginx's log, as nginx_site.sh writes it.
struct Logged {
  std::string connection;
  std::string method;
  std::string target;
  std::string protocol;
};

std::vector<Logged> read_log() {
  std::vector<Logged> out;
  const char* path = std::getenv("CZT_H2_TEST_LOG");
  if (!path) return out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    // 12 GET "/?slovo=hrad" HTTP/2.0 200
    const size_t q1 = line.find('"');
    const size_t q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
    if (q2 == std::string::npos) continue;
    Logged l;
    std::istringstream head(line.substr(0, q1));
    head >> l.connection >> l.method;
    l.target = line.substr(q1 + 1, q2 - q1 - 1);
    std::istringstream(line.substr(q2 + 1)) >> l.protocol;
    out.push_back(l);
  }
  return out;
}

std::string port_of(const char* variable) {
  const char* port = std::getenv(variable);
  return port ? port : "";
}

// The lines logged since `from` lines were; waits (up to 3 s) for at least `count`.
std::vector<Logged> logged_since(size_t from, size_t count) {
  const auto until = Clock::now() + milliseconds(3000);
  std::vector<Logged> all = read_log();
  while (all.size() < from + count && Clock::now() < until) {
    Sleep(20);
    all = read_log();
  }
  return std::vector<Logged>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                             all.end());
}

size_t connections(const std::vector<Logged>& lines) {
  std::vector<std::string> seen;
  for (const Logged& l : lines)
    if (std::find(seen.begin(), seen.end(), l.connection) == seen.end())
      seen.push_back(l.connection);
  return seen.size();
}

TEST(Http2OnWindows, TheClientAgreesOnH2AndKeepsOneConnection) {
  const std::string port = port_of("CZT_H2_TEST_PORT");
  ASSERT_FALSE(port.empty()) << "run through tests/windows/run-wine-suites.sh, which starts nginx";
  reader::RequestOptions options;
  options.ca_file = std::string(CZT_CERT_DIR) + "/ca.pem";
  options.connect_timeout_s = 10;
  options.data_timeout_s = 10;
  reader::HttpClient client(options);
  const size_t before = read_log().size();
  for (int i = 0; i < 3; ++i) {
    const reader::HttpResponse r = client.get("https://localhost:" + port + "/?slovo=hrad");
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("<td>hradu</td>"), std::string::npos);
  }
  EXPECT_EQ(client.site_protocol(), reader::SiteProtocol::kHttp2);
  const std::vector<Logged> logged = logged_since(before, 3);
  ASSERT_EQ(logged.size(), 3u);
  for (const Logged& l : logged) EXPECT_EQ(l.protocol, "HTTP/2.0");
  EXPECT_EQ(connections(logged), 1u);
}

class Http2WindowTest : public WindowDriver {
 protected:
  // The window for the nginx server on the port in `variable`, settled: the focus
  // in the word field, no connection kept, the site's protocol not yet known.
  void start(const char* variable) {
    const std::string port = port_of(variable);
    ASSERT_FALSE(port.empty())
        << "run through tests/windows/run-wine-suites.sh, which starts nginx";
    tk = &shared_interp();
    tk->call({"interp", "alias", "", "tk_messageBox", "", "::tk::MessageBox"});
    move_pointer_away(*tk);
    open_window("https://localhost:" + port);
    settle_window(*this, "https://localhost:" + port);
  }
  // A sign of a coming lookup: a key typed into the word field.
  void sign() { tk->call({"event", "generate", app::Widgets::kEntry, "<KeyPress-h>"}); }
};

TEST_F(Http2WindowTest, SignOpensTheH2ConnectionThatLookupsUse) {
  start("CZT_H2_TEST_PORT");
  const size_t before = read_log().size();
  sign();
  ASSERT_TRUE(pump_while_not(
      *tk, [this] { return !window->site_reader().warming_up(); }, milliseconds(5000)));
  for (int i = 0; i < 3; ++i) {
    look_up("hrad");
    EXPECT_EQ(cell_texts().at(4), kHradFirstCell);
  }
  const std::vector<Logged> logged = logged_since(before, 4);
  ASSERT_EQ(logged.size(), 4u);
  EXPECT_EQ(logged[0].method, "HEAD");
  for (const Logged& l : logged) EXPECT_EQ(l.protocol, "HTTP/2.0");
  EXPECT_EQ(connections(logged), 1u);
  EXPECT_TRUE(dialogs.empty());
}

// Return while the HEAD's answer is 2 s away and the site's protocol not yet known:
// the handshake's h2 sends the lookup beside the HEAD, on the same connection, and
// the table comes at once.
TEST_F(Http2WindowTest, ReturnDuringASlowHeadGoesBesideItOnTheWarmingConnection) {
  start("CZT_H2_SLOW_HEAD_PORT");
  const size_t before = read_log().size();
  sign();
  pump(500);
  ASSERT_TRUE(window->site_reader().warming_up());
  ASSERT_EQ(read_log().size(), before) << "the HEAD was answered early";
  const auto start_time = Clock::now();
  look_up("hrad");
  const double took = std::chrono::duration<double>(Clock::now() - start_time).count();
  std::printf("lookup during a slow HEAD under HTTP/2: %.0f ms\n", took * 1000);
  EXPECT_EQ(cell_texts().at(4), kHradFirstCell);
  EXPECT_LT(took, 1.2);
  const std::vector<Logged> logged = logged_since(before, 2);
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].method, "GET");  // logged as answered: the lookup's came first
  EXPECT_EQ(logged[1].method, "HEAD");
  for (const Logged& l : logged) EXPECT_EQ(l.protocol, "HTTP/2.0");
  EXPECT_EQ(connections(logged), 1u);
  EXPECT_TRUE(dialogs.empty());
}

// Return while the warming connection's TLS handshake is still under way over a
// 200 ms round trip (TCP up, the protocol not yet known): the lookup waits for that
// connection and goes beside its HEAD, rather than paying a whole connection more.
TEST_F(Http2WindowTest, ReturnDuringTheWarmingHandshakeTakesThatConnection) {
  start("CZT_H2_LINK_PORT");
  const size_t before = read_log().size();
  sign();
  pump(150);  // the relay has passed the ClientHello on; the answer is on its way back
  ASSERT_TRUE(window->site_reader().warming_up());
  ASSERT_EQ(read_log().size(), before) << "the handshake was over early";
  const auto start_time = Clock::now();
  look_up("hrad");
  const double took = std::chrono::duration<double>(Clock::now() - start_time).count();
  std::printf("lookup during the warming handshake, RTT 200 ms: %.0f ms\n", took * 1000);
  EXPECT_EQ(cell_texts().at(4), kHradFirstCell);
  const std::vector<Logged> logged = logged_since(before, 2);
  ASSERT_EQ(logged.size(), 2u);
  for (const Logged& l : logged) EXPECT_EQ(l.protocol, "HTTP/2.0");
  EXPECT_EQ(connections(logged), 1u);
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace czt_test
