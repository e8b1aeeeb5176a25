// The warm-up against servers that misbehave on its HEAD request: it ends by itself
// within its own limit, and a lookup that comes meanwhile waits for the HEAD's answer
// only briefly, then reads its page on a connection of its own; a HEAD answered in
// time leaves its connection to the lookup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "link_relay.h"
#include "poll_loop.h"
#include "reader/http_request.h"
#include "test_helpers.h"
#include "tls_server.h"

namespace reader {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using namespace czt_test;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Header lines that trickle in every half second for half a minute.
Reply trickling_head() {
  Reply r;
  r.send("HTTP/1.1 200 OK\r\n");
  for (int i = 0; i < 60; ++i)
    r.sleep(milliseconds(500)).send("X-Line: " + std::to_string(i) + "\r\n");
  return r;
}

// Thousands of interim answers in one go, then silence.
Reply interim_flood() {
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += "HTTP/1.1 100 Continue\r\n\r\n";
  return Reply().send(flood).sleep(milliseconds(30000));
}

Reply ignored_head() { return Reply().sleep(milliseconds(30000)); }

class WarmUpFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unset_proxy_environment();
    server_.set_default(html_page("page"));
    options_.ca_file = test_ca_file();
    options_.connect_timeout_s = 5;
    options_.data_timeout_s = 10;  // longer than the warm-up's own limit
  }
  HttpClient& client() {
    if (!client_) client_ = std::make_unique<HttpClient>(options_);
    return *client_;
  }
  void start_warm_up() {
    client().warm_up(server_.base_url(), loop_);
    ASSERT_TRUE(client().warming_up());
  }

  TlsServer server_;
  RequestOptions options_;
  PollLoop loop_;  // outlives the client, whose running warm-up stops watching when it goes
  std::unique_ptr<HttpClient> client_;
};

// A warm-up whose HEAD is never answered in time ends by itself: a total limit (3 s
// by default), and at most five interim answers. Nothing is left watched afterwards.
struct EndCase {
  const char* name;
  Reply (*head)();
  double at_least_s, at_most_s;
};

class WarmUpEndTest : public WarmUpFaultTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WarmUpEndTest, EndsWithinItsOwnLimit) {
  server_.set_head_reply(GetParam().head());
  const auto start = std::chrono::steady_clock::now();
  start_warm_up();
  EXPECT_TRUE(loop_.run_until([this] { return !client().warming_up(); }, milliseconds(15000)));
  const double took = seconds_since(start);
  EXPECT_GE(took, GetParam().at_least_s);
  EXPECT_LE(took, GetParam().at_most_s);
  EXPECT_EQ(loop_.watched_count(), 0u);
  EXPECT_FALSE(loop_.timer_pending());
  EXPECT_EQ(server_.head_requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ends, WarmUpEndTest,
                         ::testing::Values(EndCase{"HeadIgnored", &ignored_head, 2.8, 4.5},
                                           EndCase{"HeadTrickles", &trickling_head, 2.8, 4.5},
                                           EndCase{"InterimFlood", &interim_flood, 0.0, 1.5}),
                         czt_test::CaseName());

// Return (a get()) some time after the warm-up began, while its HEAD goes unanswered:
// the lookup waits for it at most until the warm-up's own limit and never longer than
// its own connect limit from Return, then gets its page on a new connection with its
// full limits.
struct ReturnCase {
  const char* name;
  Reply (*head)();
  int return_after_ms;
  long connect_timeout_s;
  double at_most_s;  // from Return to the page
};

class ReturnDuringWarmUpTest : public WarmUpFaultTest,
                               public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnDuringWarmUpTest, LookupGetsItsPageWithinItsOwnLimits) {
  const ReturnCase& c = GetParam();
  server_.set_head_reply(c.head());
  options_.connect_timeout_s = c.connect_timeout_s;
  start_warm_up();
  loop_.run_for(milliseconds(c.return_after_ms));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client().get(server_.base_url() + "?slovo=a").body, "page");
  EXPECT_LE(seconds_since(start), c.at_most_s);
  EXPECT_FALSE(client().warming_up());
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?slovo=a"));
  EXPECT_EQ(server_.connection_count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, ReturnDuringWarmUpTest,
    ::testing::Values(ReturnCase{"HeadIgnoredReturnSoon", &ignored_head, 200, 5, 4.5},
                      ReturnCase{"HeadIgnoredReturnLate", &ignored_head, 3000, 5, 1.5},
                      ReturnCase{"HeadTricklesReturnSoon", &trickling_head, 200, 5, 4.5},
                      ReturnCase{"HeadTricklesReturnLate", &trickling_head, 3000, 5, 1.5},
                      ReturnCase{"InterimFloodReturnSoon", &interim_flood, 200, 5, 1.5},
                      ReturnCase{"WaitBoundByTheConnectLimit", &ignored_head, 200, 1, 2.2}),
    czt_test::CaseName());

// The same faults over a link with a round trip (100 ms, as in the fault benchmark):
// a lookup waits for the HEAD's answer only for a grace derived from the warm
// connection's measured round trip, then connects itself at once. Return comes while
// the HEAD is out (at 0.2 s, or as soon as the server has it) or after the warm-up's
// 3 s limit. From Return that
// is one connect (TCP and TLS, two round trips over the relay), one request and the
// grace (two round trips and 100 ms here): about 0.6 s; the bound leaves room for a
// loaded machine, and a wait until the warm-up's own 3 s limit exceeds it.
struct LinkReturnCase {
  const char* name;
  Reply (*head)();
  int return_after_ms;
};

class OverdueHeadTest : public WarmUpFaultTest,
                        public ::testing::WithParamInterface<LinkReturnCase> {};

TEST_P(OverdueHeadTest, LookupConnectsItselfSoonAfterReturn) {
  const LinkReturnCase& c = GetParam();
  server_.set_head_reply(c.head());
  LinkRelay relay(server_.port(), milliseconds(100));
  const auto warm_up_start = std::chrono::steady_clock::now();
  client().warm_up(relay.base_url(), loop_);
  ASSERT_TRUE(client().warming_up());
  // Return no sooner than the server has the HEAD (about 0.25 s in): these cases are
  // about a HEAD that is out and unanswered, not about the handshake before it.
  ASSERT_TRUE(
      loop_.run_until([this] { return !server_.head_requests().empty(); }, milliseconds(2500)));
  loop_.run_for(std::chrono::duration_cast<milliseconds>(
      warm_up_start + milliseconds(c.return_after_ms) - std::chrono::steady_clock::now()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client().get(relay.base_url() + "?slovo=a").body, "page");
  EXPECT_LE(seconds_since(start), 1.5);
  EXPECT_FALSE(client().warming_up());
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?slovo=a"));
  EXPECT_EQ(relay.connection_count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, OverdueHeadTest,
    ::testing::Values(LinkReturnCase{"HeadIgnoredReturnSoon", &ignored_head, 200},
                      LinkReturnCase{"HeadIgnoredReturnLate", &ignored_head, 3000},
                      LinkReturnCase{"HeadTricklesReturnSoon", &trickling_head, 200},
                      LinkReturnCase{"HeadTricklesReturnLate", &trickling_head, 3000}),
    czt_test::CaseName());

// A HEAD answered within its grace keeps the warm connection for the lookup: one
// connection in all. Return comes once the server has the HEAD, before its answer
// is back; the answer takes the round trip plus the server's delay, well within twice
// the round trip and 100 ms, but longer than a fixed 150 ms would allow at 200 ms.
struct PromptHeadCase {
  const char* name;
  int round_trip_ms;
  int answer_delay_ms;
};

class PromptHeadTest : public WarmUpFaultTest,
                       public ::testing::WithParamInterface<PromptHeadCase> {};

TEST_P(PromptHeadTest, LookupUsesTheWarmConnection) {
  const PromptHeadCase& c = GetParam();
  server_.set_head_reply(Reply()
                             .sleep(milliseconds(c.answer_delay_ms))
                             .send(response_bytes(200, "OK", {{"Content-Type", "text/html"}}, "")));
  LinkRelay relay(server_.port(), milliseconds(c.round_trip_ms));
  client().warm_up(relay.base_url(), loop_);
  ASSERT_TRUE(client().warming_up());
  ASSERT_TRUE(
      loop_.run_until([this] { return !server_.head_requests().empty(); }, milliseconds(10000)));
  ASSERT_TRUE(client().warming_up());
  EXPECT_EQ(client().get(relay.base_url() + "?slovo=a").body, "page");
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?slovo=a"));
  EXPECT_EQ(server_.head_requests().size(), 1u);
  EXPECT_EQ(relay.connection_count(), 1u);
  EXPECT_EQ(server_.connection_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Heads, PromptHeadTest,
                         ::testing::Values(PromptHeadCase{"Rtt200SlowServer", 200, 100},
                                           PromptHeadCase{"Rtt280", 280, 0}),
                         czt_test::CaseName());

}  // namespace
}  // namespace reader
