// The loopback test server itself: the window and reader tests rely on it stopping
// promptly and on its record of requests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "link_relay.h"
#include "reader/http_request.h"
#include "tls_server.h"

namespace czt_test {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

// The data timeout is the one limit the tests choose for themselves. Every client in these tests
// is built from these options, so all of them get the test CA file and five seconds to connect.
reader::RequestOptions options_with_data_limit(long seconds) {
  reader::RequestOptions o;
  o.ca_file = test_ca_file();
  o.connect_timeout_s = 5;
  o.data_timeout_s = seconds;
  return o;
}

// A plain TCP connection that never starts TLS: its server thread sits in the handshake.
int connect_raw(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  // EXPECT is used because gtest's ASSERT macros return without a value, which does not compile in
  // a function returning int.
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

TEST(LoopbackServer, StopsPromptlyWhileClientsWait) {
  unset_proxy_environment();
  auto server = std::make_unique<TlsServer>();
  // The scripted sleep of 30 s is far beyond the 2 s allowed for the stop below, so a server that
  // waited for its script to end would fail the timing check.
  server->set_default(Reply().sleep(milliseconds(30000)));
  int idle = connect_raw(server->port());

  reader::FetchFailure client_failure = reader::FetchFailure::kOther;
  bool failed = false;
  std::thread client([&] {
    try {
      reader::HttpClient(options_with_data_limit(30)).get(server->base_url());
    } catch (const reader::FetchError& e) {
      failed = true;
      client_failure = e.kind();
    }
  });
  // Waits up to 500 times 10 ms, or 5 s, for the request to be recorded, so that the stop meets a
  // client already being served. The idle connection sends no request, hence a count of exactly
  // one.
  for (int i = 0; i < 500 && server->request_count() == 0; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  ASSERT_EQ(server->request_count(), 1u);

  auto start = std::chrono::steady_clock::now();
  server.reset();  // one client inside a scripted sleep, one inside the handshake
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(2000));
  // The client thread writes failed and client_failure without a lock. Joining it first makes both
  // writes visible to the checks below.
  client.join();
  ::close(idle);
  EXPECT_TRUE(failed);
  EXPECT_EQ(client_failure, reader::FetchFailure::kBrokenConnection);
}

TEST(LoopbackServer, RecordsEveryRequestAndReusesTheConnection) {
  unset_proxy_environment();
  TlsServer server;
  server.handle("/a", redirect("/b?x=%20y"));
  server.handle("/b", html_page("ok"));
  reader::HttpClient client(options_with_data_limit(5));
  client.get(server.base_url() + "a");
  client.get(server.base_url() + "b");
  EXPECT_THAT(server.request_lines(),
              ElementsAre("GET /a HTTP/1.1", "GET /b?x=%20y HTTP/1.1", "GET /b HTTP/1.1"));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].path, "/b");
  EXPECT_EQ(requests[1].query, "x=%20y");
  EXPECT_EQ(requests[1].header("host"), "127.0.0.1:" + std::to_string(server.port()));
  // The redirect's target went on a connection of its own (the client's rule under
  // HTTP/1.1); the next request went over that one, kept alive.
  EXPECT_EQ(server.connection_count(), 2u);

  server.clear_requests();
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(LoopbackServer, UnknownPathGets404AndHandlerFailureGets500) {
  unset_proxy_environment();
  TlsServer server;
  // The throwing handler must not bring the server down: the client still gets an answer, a 500
  // whose reason phrase is checked below.
  server.handle("/boom", [](const ReceivedRequest&) -> Reply { throw std::runtime_error("x"); });
  reader::HttpClient client(options_with_data_limit(5));
  try {
    client.get(server.base_url() + "nowhere");
    FAIL() << "no failure";
  } catch (const reader::FetchError& e) {
    EXPECT_EQ(e.status(), 404);
  }
  try {
    client.get(server.base_url() + "boom");
    FAIL() << "no failure";
  } catch (const reader::FetchError& e) {
    EXPECT_EQ(e.status(), 500);
    EXPECT_EQ(e.reason(), "Test Handler Failed");
  }
}

// The relay of the link benchmark: a new connection costs the TCP handshake's round
// trip plus TLS's and the request's, a request on the kept connection one round trip.
TEST(LinkRelay, DelaysEachWayAndCountsConnectionsAndBytes) {
  unset_proxy_environment();
  TlsServer server;
  const std::string body(20000, 'x');
  server.set_default(html_page(body));
  LinkRelay relay(server.port(), milliseconds(100));
  reader::HttpClient client(options_with_data_limit(5));

  auto timed_get = [&] {
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(client.get(relay.base_url()).body, body);
    return std::chrono::steady_clock::now() - t0;
  };
  // Three round trips of 100 ms make 300 ms. The times are checked from below, so a slow machine
  // cannot fail them.
  EXPECT_GE(timed_get(), milliseconds(300));
  const uint64_t first_bytes = relay.bytes_from_server();
  // More than the 20000 body bytes must pass, since the relay also carries the headers and the TLS
  // framing.
  EXPECT_GT(first_bytes, body.size());
  EXPECT_GE(timed_get(), milliseconds(100));
  EXPECT_GT(relay.bytes_from_server() - first_bytes, body.size());
  EXPECT_EQ(relay.connection_count(), 1u);
  EXPECT_EQ(server.connection_count(), 1u);
  EXPECT_EQ(server.request_count(), 2u);
}

TEST(LoopbackServer, ResponseBytesKeepAStatedContentLength) {
  EXPECT_EQ(response_bytes(200, "OK", {{"X-A", "1"}}, "abc"),
            "HTTP/1.1 200 OK\r\nX-A: 1\r\nContent-Length: 3\r\n\r\nabc");
  // A length given in any letter case suppresses the computed one, even when it is wrong: 9 is
  // kept for a body of 3 bytes.
  EXPECT_EQ(response_bytes(200, "OK", {{"content-length", "9"}}, "abc"),
            "HTTP/1.1 200 OK\r\ncontent-length: 9\r\n\r\nabc");
}

TEST(LoopbackServer, CopiesOfAReplyDoNotShareLaterSteps) {
  Reply base = Reply().send("a");
  Reply longer = base;
  // Had the copy shared its list of steps with base, this call would give base two steps as well.
  longer.close();
  EXPECT_EQ(base.steps().size(), 1u);
  EXPECT_EQ(longer.steps().size(), 2u);
}

}  // namespace
}  // namespace czt_test
