// The HTTPS client against nginx, a real HTTP/2 server, offering h2 or only
// http/1.1: every request rule holds under both protocols. Faults nginx cannot make
// itself come from a scripted upstream (the loopback server) that nginx passes on,
// or from the loopback server speaking HTTP/2 frames of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "link_relay.h"
#include "nginx_site.h"
#include "poll_loop.h"
#include "process_memory.h"
#include "reader/http_request.h"
#include "test_helpers.h"
#include "tls_server.h"

namespace reader {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace czt_test;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Mode {
  const char* name;
  NginxProtocols protocols;
  SiteProtocol spoken;
};

const Mode kModes[] = {{"Http2", NginxProtocols::kHttp2Offered, SiteProtocol::kHttp2},
                       {"Http1", NginxProtocols::kHttp1Only, SiteProtocol::kHttp1}};

// nginx's locations for the cases, the upstream ones passed to the loopback server.
const char kLocations[] = R"(
    location = /r { return 302 /t; }
    location = /t { return 200 "target"; }
    location = /loop { return 302 /loop; }
    location = /to-http { return 302 http://127.0.0.1:@PORT@/t; }
    location = /missing { return 404; }
    location = /busy { return 503; }
    location = /teapot { return 418; }
    location = /bomb.html { gzip off; add_header Content-Encoding gzip; }
    location /up/ {
      proxy_pass https://127.0.0.1:@UPSTREAM@;
      proxy_http_version 1.1;
      proxy_buffering off;
      proxy_read_timeout 60s;
      gzip off;
    }
)";

class Http2Test : public ::testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    if (!nginx_available()) GTEST_SKIP() << "nginx is not installed";
    unset_proxy_environment();
    options_.ca_file = test_ca_file();
    options_.connect_timeout_s = 5;
    options_.data_timeout_s = 1;
  }

  // nginx with the cases' locations and `files` under its root.
  void start(std::map<std::string, std::string> files = {},
             milliseconds head_delay = milliseconds(0),
             std::chrono::seconds keepalive = std::chrono::seconds(5)) {
    NginxConfig config;
    config.head_delay = head_delay;
    config.keepalive = keepalive;
    config.protocols = GetParam().protocols;
    config.pages = {{"slovo=a", "<p>page a</p>"}};
    std::string extra = kLocations;
    const std::string up = std::to_string(upstream_.port());
    for (size_t at = extra.find("@UPSTREAM@"); at != std::string::npos;
         at = extra.find("@UPSTREAM@")) {
      extra.replace(at, 10, up);
    }
    config.extra = extra;
    config.files = std::move(files);
    site_ = std::make_unique<NginxSite>(config);
  }
  HttpClient& client() {
    if (!client_) client_ = std::make_unique<HttpClient>(options_);
    return *client_;
  }
  std::string url(const std::string& path_and_query) const {
    return site_->base_url() + path_and_query;
  }
  FetchError failure_of(const std::string& path_and_query) {
    try {
      client().get(url(path_and_query));
    } catch (const FetchError& e) {
      return e;
    }
    ADD_FAILURE() << "request unexpectedly succeeded: " << path_and_query;
    return FetchError(FetchFailure::kOther, "no failure");
  }

  TlsServer upstream_;
  std::unique_ptr<NginxSite> site_;
  RequestOptions options_;
  PollLoop loop_;  // outlives the client, whose running warm-up stops watching when it goes
  std::unique_ptr<HttpClient> client_;
};

TEST_P(Http2Test, SpeaksWhatTheServerChoseAndKeepsOneConnection) {
  start();
  EXPECT_EQ(client().site_protocol(), SiteProtocol::kUnknown);
  for (int i = 0; i < 7; ++i) {
    HttpResponse r = client().get(url("?slovo=a"));
    EXPECT_EQ(r.body, "<p>page a</p>");
    EXPECT_EQ(r.content_type, "text/html; charset=utf-8");
  }
  EXPECT_EQ(client().site_protocol(), GetParam().spoken);
  ASSERT_TRUE(site_->wait_for_requests(7));
  EXPECT_EQ(site_->connection_count(), 1u);
  const auto logged = site_->requests();
  ASSERT_EQ(logged.size(), 7u);
  EXPECT_EQ(logged[0].protocol,
            GetParam().spoken == SiteProtocol::kHttp2 ? "HTTP/2.0" : "HTTP/1.1");
}

// Under HTTP/2 no reason phrase is sent: the registered one names the code; a code
// without one is named alone. Under HTTP/1.1 the server's own phrase is named.
TEST_P(Http2Test, StatusFailureNamesCodeReasonAndUrl) {
  start();
  const bool h2 = GetParam().spoken == SiteProtocol::kHttp2;
  struct Case {
    const char* path;
    FetchFailure kind;
    const char* h2_detail;
    const char* http1_detail;  // nginx's own phrase
  };
  for (const Case& c :
       {Case{"missing", FetchFailure::kHttpClientError, "HTTP 404 Not Found", "HTTP 404 Not Found"},
        Case{"busy", FetchFailure::kHttpServerError, "HTTP 503 Service Unavailable",
             "HTTP 503 Service Temporarily Unavailable"},
        Case{"teapot", FetchFailure::kHttpClientError, "HTTP 418", "HTTP 418"}}) {
    const FetchError e = failure_of(c.path);
    EXPECT_EQ(e.kind(), c.kind);
    EXPECT_EQ(e.detail(), std::string(h2 ? c.h2_detail : c.http1_detail) + ", URL: " + url(c.path));
  }
}

TEST_P(Http2Test, RedirectsFollowedOnlyToHttpsAndOnlySoOften) {
  start();
  HttpResponse r = client().get(url("r"));
  EXPECT_EQ(r.body, "target");
  EXPECT_EQ(r.effective_url, url("t"));
  EXPECT_EQ(failure_of("to-http").kind(), FetchFailure::kRedirectRefused);
  EXPECT_EQ(failure_of("loop").kind(), FetchFailure::kTooManyRedirects);
  ASSERT_TRUE(site_->wait_for_requests(3 + options_.max_redirects + 1));
  const std::vector<std::string> targets = site_->targets();
  ASSERT_EQ(targets.size(), 3u + options_.max_redirects + 1);
  EXPECT_THAT(std::vector<std::string>(targets.begin(), targets.begin() + 3),
              ElementsAre("/r", "/t", "/to-http"));
  // Under HTTP/2 every request shares the one connection; under HTTP/1.1 each
  // redirect's target is asked for on a new one (/t and each /loop after the first).
  const size_t hops = 1 + options_.max_redirects;
  EXPECT_EQ(site_->connection_count(), GetParam().spoken == SiteProtocol::kHttp2 ? 1u : 1u + hops);
}

// The body cap counts decoded bytes, whether nginx compresses the page or not, and
// stops a compressed bomb with memory bounded.
TEST_P(Http2Test, BodyCapsHold) {
  start({{"at-cap.html", std::string(kMaxBodyBytes, 'x')},
         {"over-cap.html", std::string(kMaxBodyBytes + 1, 'x')},
         {"bomb.html", gzip_bomb(size_t{1} << 30)}});
  options_.data_timeout_s = 20;
  EXPECT_EQ(client().get(url("at-cap.html")).body.size(), kMaxBodyBytes);
  EXPECT_EQ(failure_of("over-cap.html").kind(), FetchFailure::kTooLarge);
  const long peak_before = peak_resident_kb();
  const FetchError bomb = failure_of("bomb.html");
  EXPECT_EQ(bomb.kind(), FetchFailure::kTooLarge);
  EXPECT_LT(peak_resident_kb() - peak_before, 64 * 1024);
}

// Faults of the upstream reach the client as nginx passes them on: silence is the
// data limit; an answer cut short is a broken connection (under HTTP/2, a reset
// stream), never a page.
struct UpstreamCase {
  const char* name;
  Reply reply;
  FetchFailure kind;
};

const UpstreamCase kUpstreamCases[] = {
    {"SilentBeforeHeaders", Reply().sleep(milliseconds(20000)), FetchFailure::kTimeLimit},
    {"SilentMidBody",
     Reply()
         .send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
         .sleep(milliseconds(20000)),
     FetchFailure::kTimeLimit},
    {"CutShort", Reply().send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort").close(),
     FetchFailure::kBrokenConnection},
    {"ResetMidBody", Reply().send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort").reset(),
     FetchFailure::kBrokenConnection},
};

TEST_P(Http2Test, UpstreamFaultsFailAsTheyShould) {
  start();
  for (const UpstreamCase& c : kUpstreamCases) {
    SCOPED_TRACE(c.name);
    upstream_.handle("/up/" + std::string(c.name), c.reply);
    const auto start_time = std::chrono::steady_clock::now();
    const FetchError e = failure_of("up/" + std::string(c.name));
    EXPECT_EQ(e.kind(), c.kind) << e.what();
    EXPECT_LT(seconds_since(start_time), 5.0);
  }
  // The client is still usable, on the connection it has or a new one.
  EXPECT_EQ(client().get(url("?slovo=a")).body, "<p>page a</p>");
}

// Return while the warm-up's HEAD waits for its answer (here 2 s): under HTTP/2 the
// lookup's request goes out beside it on the same connection at once; under HTTP/1.1
// it waits for the HEAD's answer only for a grace fitted to the loopback's round trip,
// far shorter, then drops the warm-up and goes out on a connection of its own.
TEST_P(Http2Test, LookupDuringASlowHeadGoesOutAtOnce) {
  start({}, milliseconds(2000));
  PollLoop& loop = loop_;
  client().warm_up(site_->base_url(), loop);
  loop.run_for(milliseconds(500));  // connected, handshake done, HEAD sent
  ASSERT_TRUE(client().warming_up());
  const auto start_time = std::chrono::steady_clock::now();
  EXPECT_EQ(client().get(url("?slovo=a")).body, "<p>page a</p>");
  EXPECT_LT(seconds_since(start_time), 1.0);
  EXPECT_FALSE(client().warming_up());
  EXPECT_EQ(client().site_protocol(), GetParam().spoken);
  ASSERT_TRUE(site_->wait_for_requests(2));
  EXPECT_EQ(site_->connection_count(), GetParam().spoken == SiteProtocol::kHttp2 ? 1u : 2u);
  EXPECT_EQ(loop.watched_count(), 0u);
}

// Once the site is known to speak HTTP/2, a lookup that comes even before the warming
// connection has connected waits for that connection rather than opening another.
TEST_P(Http2Test, KnownHttp2LookupWaitsForTheWarmingConnection) {
  if (GetParam().spoken != SiteProtocol::kHttp2) GTEST_SKIP() << "HTTP/2 only";
  start({}, milliseconds(2000), std::chrono::seconds(1));
  EXPECT_EQ(client().get(url("?slovo=a")).body, "<p>page a</p>");
  std::this_thread::sleep_for(milliseconds(1800));  // nginx closes the idle connection
  client().warm_up(site_->base_url(), loop_);
  ASSERT_TRUE(client().warming_up());
  const auto start_time = std::chrono::steady_clock::now();
  EXPECT_EQ(client().get(url("?slovo=a")).body, "<p>page a</p>");
  EXPECT_LT(seconds_since(start_time), 1.0);
  ASSERT_TRUE(site_->wait_for_requests(3));
  EXPECT_EQ(site_->connection_count(), 2u);
}

// The first lookup of a run, while the warming connection is still in its TLS
// handshake over a long link (TCP is up, the protocol not yet known): the lookup waits
// for that connection rather than opening a second one, as a learner who types a
// short word at once after the window appears would otherwise pay a whole new
// connection. Under HTTP/2 it goes beside the HEAD, under HTTP/1.1 after it.
TEST_P(Http2Test, FirstLookupDuringTheWarmingHandshakeTakesThatConnection) {
  start();
  LinkRelay relay(site_->port(), milliseconds(200));
  client().warm_up(relay.base_url(), loop_);
  ASSERT_TRUE(client().warming_up());
  // The relay passes the ClientHello on 300 ms in and the handshake takes a round trip
  // more: 150 ms in, TCP is up and TLS has only begun.
  loop_.run_for(milliseconds(150));
  ASSERT_TRUE(client().warming_up());
  const auto start_time = std::chrono::steady_clock::now();
  EXPECT_EQ(client().get(relay.base_url() + "?slovo=a").body, "<p>page a</p>");
  // From Return: what is left of the handshake (about 350 ms), the GET (200 ms), under
  // HTTP/1.1 the HEAD before it (200 ms more); a new connection would add 300 ms.
  EXPECT_LT(seconds_since(start_time), 2.0);
  EXPECT_EQ(relay.connection_count(), 1u);
  EXPECT_EQ(client().site_protocol(), GetParam().spoken);
  EXPECT_EQ(loop_.watched_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, Http2Test, ::testing::ValuesIn(kModes), czt_test::CaseName());

// ---- Faults under HTTP/2 from the scripted loopback server ----

class ScriptedHttp2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    unset_proxy_environment();
    server_.speak_http2();
    options_.ca_file = test_ca_file();
    options_.connect_timeout_s = 5;
    options_.data_timeout_s = 1;
  }
  HttpClient& client() {
    if (!client_) client_ = std::make_unique<HttpClient>(options_);
    return *client_;
  }
  FetchError failure_of() {
    try {
      client().get(server_.base_url());
    } catch (const FetchError& e) {
      return e;
    }
    ADD_FAILURE() << "request unexpectedly succeeded";
    return FetchError(FetchFailure::kOther, "no failure");
  }

  TlsServer server_;
  RequestOptions options_;
  std::unique_ptr<HttpClient> client_;
};

const HeaderList kHtml = {{"Content-Type", "text/html; charset=utf-8"}};

Reply h2_page(std::uint32_t stream, std::string_view body) {
  return Reply().send(h2_headers(stream, 200, kHtml, false) + h2_data(stream, body, true));
}

TEST_F(ScriptedHttp2Test, WholeStreamIsReadOverHttp2) {
  server_.set_default([](const ReceivedRequest& r) { return h2_page(r.stream, "<p>h2</p>"); });
  EXPECT_EQ(client().get(server_.base_url()).body, "<p>h2</p>");
  EXPECT_EQ(client().site_protocol(), SiteProtocol::kHttp2);
}

// A stream that does not end as HTTP/2 ends streams is a broken connection, never a
// page; a stream the server leaves silent runs into the data limit.
struct StreamFaultCase {
  const char* name;
  Reply (*reply)(std::uint32_t stream);
  FetchFailure kind;
};

class StreamFaultTest : public ScriptedHttp2Test,
                        public ::testing::WithParamInterface<StreamFaultCase> {};

TEST_P(StreamFaultTest, FailsAsItShould) {
  server_.set_default([](const ReceivedRequest& r) { return GetParam().reply(r.stream); });
  const auto start = std::chrono::steady_clock::now();
  const FetchError e = failure_of();
  EXPECT_EQ(e.kind(), GetParam().kind) << e.what();
  EXPECT_LT(seconds_since(start), 5.0);
}

std::string part(std::uint32_t s) {
  return h2_headers(s, 200, kHtml, false) + h2_data(s, "<p>part", false);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StreamFaultTest,
    ::testing::Values(
        StreamFaultCase{"ClosedBeforeEndOfStream",
                        [](std::uint32_t s) { return Reply().send(part(s)).close(); },
                        FetchFailure::kBrokenConnection},
        StreamFaultCase{
            "CutWithoutCloseNotify",
            [](std::uint32_t s) { return Reply().send(part(s)).close_without_notify(); },
            FetchFailure::kBrokenConnection},
        StreamFaultCase{"StreamReset",
                        [](std::uint32_t s) { return Reply().send(part(s) + h2_rst_stream(s, 2)); },
                        FetchFailure::kBrokenConnection},
        StreamFaultCase{
            "GoneAwayMidStream",
            [](std::uint32_t s) { return Reply().send(part(s) + h2_goaway(s, 2)).close(); },
            FetchFailure::kBrokenConnection},
        StreamFaultCase{"ClosedBeforeHeaders", [](std::uint32_t) { return Reply().close(); },
                        FetchFailure::kBrokenConnection},
        StreamFaultCase{"SilentBeforeHeaders",
                        [](std::uint32_t) { return Reply().sleep(milliseconds(20000)); },
                        FetchFailure::kTimeLimit},
        StreamFaultCase{
            "SilentMidStream",
            [](std::uint32_t s) { return Reply().send(part(s)).sleep(milliseconds(20000)); },
            FetchFailure::kTimeLimit},
        StreamFaultCase{"SixInterimAnswers",
                        [](std::uint32_t s) {
                          std::string interim;
                          for (int i = 0; i < 6; ++i) interim += h2_headers(s, 100, {}, false);
                          return Reply().send(interim + h2_headers(s, 200, kHtml, false) +
                                              h2_data(s, "x", true));
                        },
                        FetchFailure::kNotHttp},
        StreamFaultCase{"DecodedBodyOverTheCap",
                        [](std::uint32_t s) {
                          static const std::string z = gzip(std::string(kMaxBodyBytes + 1, 'x'));
                          return Reply().send(
                              h2_headers(s, 200, {{"Content-Encoding", "gzip"}}, false) +
                              h2_data(s, z, true));
                        },
                        FetchFailure::kTooLarge}),
    czt_test::CaseName());

TEST_F(ScriptedHttp2Test, FiveInterimAnswersAreReadPast) {
  server_.set_default([](const ReceivedRequest& r) {
    std::string interim;
    for (int i = 0; i < 5; ++i) interim += h2_headers(r.stream, 100, {}, false);
    return Reply().send(interim).send(h2_headers(r.stream, 200, kHtml, false) +
                                      h2_data(r.stream, "page", true));
  });
  EXPECT_EQ(client().get(server_.base_url()).body, "page");
}

// The one resend under HTTP/2: a request on a connection idle for two seconds that
// the server closes unanswered goes out once more on a new connection; one on a
// connection used just now fails.
struct Http2ResendCase {
  const char* name;
  int idle_ms;
  bool succeeds;
  std::size_t requests, connections;
};

class Http2ResendTest : public ScriptedHttp2Test,
                        public ::testing::WithParamInterface<Http2ResendCase> {};

TEST_P(Http2ResendTest, SentAgainOnlyAfterIdleness) {
  auto count = std::make_shared<std::atomic<int>>(0);
  server_.set_default([count](const ReceivedRequest& r) {
    return ++*count == 2 ? Reply().close() : h2_page(r.stream, "page");
  });
  EXPECT_EQ(client().get(server_.base_url()).body, "page");
  std::this_thread::sleep_for(milliseconds(GetParam().idle_ms));
  if (GetParam().succeeds) {
    EXPECT_EQ(client().get(server_.base_url()).body, "page");
  } else {
    EXPECT_EQ(failure_of().kind(), FetchFailure::kBrokenConnection);
  }
  EXPECT_EQ(server_.request_count(), GetParam().requests);
  EXPECT_EQ(server_.connection_count(), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(Resends, Http2ResendTest,
                         ::testing::Values(Http2ResendCase{"UsedJustNowFails", 0, false, 2, 1},
                                           Http2ResendCase{"IdleTwoSecondsSentAgain", 2200, true, 3,
                                                           2}),
                         czt_test::CaseName());

}  // namespace
}  // namespace reader
