// The HTTPS client against a loopback server that scripts each answer.
#include "reader/http_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "process_memory.h"
#include "test_helpers.h"
#include "tls_server.h"

namespace reader {
namespace {

using std::chrono::milliseconds;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace czt_test;

RequestOptions loopback_options() {
  RequestOptions o;
  o.ca_file = test_ca_file();
  o.connect_timeout_s = 5;
  o.data_timeout_s = 1;  // a stalled server fails after about a second
  return o;
}

// The failure of a request that must fail; a test failure (and kOther) if it did not.
FetchError failure_of(HttpClient& client, const std::string& url) {
  try {
    client.get(url);
  } catch (const FetchError& e) {
    return e;
  }
  ADD_FAILURE() << "request unexpectedly succeeded: " << url;
  return FetchError(FetchFailure::kOther, "no failure");
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { unset_proxy_environment(); }
  std::string url(const std::string& path_and_query) const {
    return server_.base_url() + path_and_query;
  }
  // The client, made from options_ on first use.
  HttpClient& client() {
    if (!client_) client_ = std::make_unique<HttpClient>(options_);
    return *client_;
  }
  FetchError failure_of(const std::string& path_and_query) {
    return reader::failure_of(client(), url(path_and_query));
  }

  TlsServer server_;
  RequestOptions options_ = loopback_options();
  std::unique_ptr<HttpClient> client_;
};

TEST(HttpClientCheck, LibcurlSpeaksHttps) { EXPECT_NO_THROW(check_http_client()); }

TEST_F(HttpRequestTest, ReadsPageWithOneRequestNamingTheProgram) {
  server_.handle("/page", html_page("<p>ahoj</p>", "windows-1250"));
  HttpResponse r = client().get(url("page?a=1"));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<p>ahoj</p>");
  EXPECT_EQ(r.content_type, "text/html; charset=windows-1250");
  EXPECT_EQ(r.effective_url, url("page?a=1"));
  EXPECT_THAT(server_.request_lines(), ElementsAre("GET /page?a=1 HTTP/1.1"));
  const ReceivedRequest req = server_.requests().at(0);
  EXPECT_EQ(req.header("User-Agent"), "czech-tables/" CZT_PROJECT_VERSION);
  EXPECT_EQ(std::string(kUserAgent), "czech-tables/" CZT_PROJECT_VERSION);
  EXPECT_EQ(req.header("Accept-Encoding"), "gzip, deflate");
}

TEST_F(HttpRequestTest, SendsNoCookieOrCredentialAndKeepsNoCookie) {
  server_.handle(
      "/first",
      respond(302, "Found", {{"Set-Cookie", "session=abc; Path=/"}, {"Location", "/second"}}));
  server_.handle("/second", respond(200, "OK", {{"Set-Cookie", "other=def; Path=/"}}, "x"));
  client().get(url("first"));
  client().get(url("second"));
  auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& req : requests) {
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.header("Cookie"), "") << req.line;
    EXPECT_EQ(req.header("Authorization"), "") << req.line;
    EXPECT_TRUE(req.body.empty());
  }
}

// ---- One client for the whole run ----

TEST_F(HttpRequestTest, SevenLookupsShareOneConnection) {
  server_.set_default(html_page("<p>page</p>"));
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(client().get(url("?slovo=" + std::to_string(i))).body, "<p>page</p>");
  }
  EXPECT_EQ(server_.request_count(), 7u);
  EXPECT_EQ(server_.connection_count(), 1u);
}

// A kept connection that the server ends between two lookups: the next lookup goes
// out on exactly one new connection and succeeds.
struct DroppedConnectionCase {
  const char* name;
  Reply first_reply;  // the first answer, after which the server ends the connection
};

class DroppedConnectionTest : public HttpRequestTest,
                              public ::testing::WithParamInterface<DroppedConnectionCase> {};

TEST_P(DroppedConnectionTest, NextLookupOpensOneNewConnection) {
  server_.handle("/first", GetParam().first_reply);
  server_.handle("/second", html_page("second"));
  EXPECT_EQ(client().get(url("first")).body, "first");
  for (int i = 0; i < 500 && server_.open_connection_count() > 0; ++i)
    std::this_thread::sleep_for(milliseconds(10));
  ASSERT_EQ(server_.open_connection_count(), 0u) << "the server did not end the connection";

  EXPECT_EQ(client().get(url("second")).body, "second");
  EXPECT_EQ(server_.connection_count(), 2u);
  EXPECT_THAT(server_.request_targets(), ElementsAre("/first", "/second"));
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedConnectionTest,
    ::testing::Values(DroppedConnectionCase{"ClosedAtOnce", html_page("first").close()},
                      DroppedConnectionCase{"ClosedWhileIdle",
                                            html_page("first").sleep(milliseconds(300)).close()},
                      DroppedConnectionCase{"ResetWhileIdle",
                                            html_page("first").sleep(milliseconds(300)).reset()}),
    czt_test::CaseName());

// A kept connection that dies after the request went out and before any answer:
// sent again once on a new connection only when the connection had been idle long
// enough for the server to close it for idleness; otherwise the request failed.
struct UnansweredCase {
  const char* name;
  int idle_ms;        // between the first lookup and the second
  int answered_from;  // the first request (1-based) answered again after the first
  bool succeeds;
  size_t requests, connections;
};

class UnansweredTest : public HttpRequestTest,
                       public ::testing::WithParamInterface<UnansweredCase> {};

TEST_P(UnansweredTest, SentAgainOnlyAfterIdleness) {
  const UnansweredCase& c = GetParam();
  auto count = std::make_shared<std::atomic<int>>(0);
  server_.set_default([count, c](const ReceivedRequest&) {
    const int n = ++*count;
    return n == 1 || n >= c.answered_from ? html_page("page") : Reply().close();
  });
  EXPECT_EQ(client().get(url("")).body, "page");
  std::this_thread::sleep_for(milliseconds(c.idle_ms));
  if (c.succeeds) {
    EXPECT_EQ(client().get(url("")).body, "page");
  } else {
    EXPECT_EQ(failure_of("").kind(), FetchFailure::kBrokenConnection);
  }
  EXPECT_EQ(server_.request_count(), c.requests);
  EXPECT_EQ(server_.connection_count(), c.connections);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnansweredTest,
    ::testing::Values(UnansweredCase{"UsedJustNowFails", 0, 3, false, 2, 1},
                      UnansweredCase{"IdleTwoSecondsSentAgain", 2200, 3, true, 3, 2},
                      UnansweredCase{"SentAgainAtMostOnce", 2200, 99, false, 3, 2}),
    czt_test::CaseName());

// A kept connection that an answer left unread bytes on (a second response, a body
// after a 204, a record after a finished chunked body) is never used again: the
// next lookup reads its own page on a new connection, never the leftover.
struct LeftoverCase {
  const char* name;
  Reply first_reply;
};

class LeftoverBytesTest : public HttpRequestTest,
                          public ::testing::WithParamInterface<LeftoverCase> {};

TEST_P(LeftoverBytesTest, NextLookupNeverReadsThem) {
  server_.handle("/first", GetParam().first_reply);
  server_.handle("/second", html_page("second"));
  client().get(url("first"));
  std::this_thread::sleep_for(milliseconds(100));  // the leftover has arrived
  EXPECT_EQ(client().get(url("second")).body, "second");
  EXPECT_EQ(client().get(url("second")).body, "second");
  EXPECT_THAT(server_.request_targets(), ElementsAre("/first", "/second", "/second"));
  EXPECT_EQ(server_.connection_count(), 2u);
}

std::string stale_response() {
  return response_bytes(200, "OK", {{"Content-Type", "text/html"}}, "stale");
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, LeftoverBytesTest,
    ::testing::Values(
        LeftoverCase{"SecondResponseInTheSameRecord",
                     Reply().send(response_bytes(200, "OK", {}, "first") + stale_response())},
        LeftoverCase{"SecondResponseInARecordOfItsOwn",
                     Reply().send(response_bytes(200, "OK", {}, "first")).send(stale_response())},
        LeftoverCase{"BodyAfterA204",
                     Reply().send("HTTP/1.1 204 No Content\r\n\r\n").send("stale body")},
        LeftoverCase{
            "RecordAfterAFinishedChunkedBody",
            Reply()
                .send(
                    "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nfirst\r\n0\r\n\r\n")
                .send(stale_response())}),
    czt_test::CaseName());

// libcurl would follow a redirect to the same host on the connection it came on; the
// bytes the redirect's answer left there must not become the target's page, whether
// they have arrived when the redirect is followed or are still on their way (50 ms
// behind an empty 302: no look at the connection can see them yet).
struct RedirectLeftoverCase {
  const char* name;
  Reply redirect_reply;
};

class RedirectLeftoverTest : public HttpRequestTest,
                             public ::testing::WithParamInterface<RedirectLeftoverCase> {};

TEST_P(RedirectLeftoverTest, TargetIsAskedForOnANewConnection) {
  server_.handle("/r", GetParam().redirect_reply);
  server_.handle("/t", html_page("target"));
  EXPECT_EQ(client().get(url("r")).body, "target");
  EXPECT_THAT(server_.request_targets(), ElementsAre("/r", "/t"));
  EXPECT_EQ(server_.connection_count(), 2u);
  EXPECT_EQ(client().get(url("t")).body, "target");  // the connection kept is the new one
  EXPECT_EQ(server_.connection_count(), 2u);
}

std::string empty_redirect() { return response_bytes(302, "Found", {{"Location", "/t"}}, ""); }

INSTANTIATE_TEST_SUITE_P(
    Leftovers, RedirectLeftoverTest,
    ::testing::Values(
        RedirectLeftoverCase{"AlreadyArrived",
                             Reply().send(empty_redirect()).send(stale_response())},
        RedirectLeftoverCase{
            "StillOnTheirWay",
            Reply().send(empty_redirect()).sleep(milliseconds(50)).send(stale_response())}),
    czt_test::CaseName());

// A body whose end is set by the connection closing is whole only when the server
// said so with a TLS close_notify; a bare TCP close may be a cut.
struct ClosedBodyCase {
  const char* name;
  Reply reply;
  bool whole;
};

class ClosedBodyTest : public HttpRequestTest,
                       public ::testing::WithParamInterface<ClosedBodyCase> {};

TEST_P(ClosedBodyTest, IsWholeOnlyAfterCloseNotify) {
  server_.set_default(GetParam().reply);
  if (GetParam().whole) {
    EXPECT_EQ(client().get(url("")).body, "<p>the whole page</p>");
  } else {
    FetchError e = failure_of("");
    EXPECT_EQ(e.kind(), FetchFailure::kBrokenConnection);
    EXPECT_EQ(e.own_detail().code, reader::DetailCode::kNoCloseNotify);
  }
}

const char kBodyEndedByClose[] =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<p>the whole page</p>";

INSTANTIATE_TEST_SUITE_P(
    Closes, ClosedBodyTest,
    ::testing::Values(ClosedBodyCase{"CloseNotify", Reply().send(kBodyEndedByClose).close(), true},
                      ClosedBodyCase{"TcpCloseOnly",
                                     Reply().send(kBodyEndedByClose).close_without_notify(),
                                     false}),
    czt_test::CaseName());

// Whether a request that died unanswered goes out again is decided for that request,
// from how long the connection it went out on had been idle: a redirect's request on a
// connection that answered a moment ago is not sent again, nor one that got part of
// an answer; a resend that has to try a second address of the host still happens.
TEST_F(HttpRequestTest, RedirectOnAConnectionUsedJustNowIsNotSentAgain) {
  server_.handle("/warm", html_page("warm"));
  server_.handle("/start", redirect("/target"));
  server_.handle("/target", Reply().close());
  client().get(url("warm"));
  std::this_thread::sleep_for(milliseconds(2200));
  EXPECT_EQ(failure_of("start").kind(), FetchFailure::kBrokenConnection);
  EXPECT_THAT(server_.request_targets(), ElementsAre("/warm", "/start", "/target"));
}

TEST_F(HttpRequestTest, RequestThatGotPartOfAnAnswerIsNotSentAgain) {
  server_.handle("/warm", html_page("warm"));
  server_.handle("/partial", Reply().send("HTT").close());
  client().get(url("warm"));
  std::this_thread::sleep_for(milliseconds(2200));
  EXPECT_EQ(failure_of("partial").kind(), FetchFailure::kBrokenConnection);
  EXPECT_THAT(server_.request_targets(), ElementsAre("/warm", "/partial"));
}

TEST_F(HttpRequestTest, ResendTriesEveryAddressOfTheHost) {
  // "localhost" first names an address where nothing listens, then the server's.
  options_.resolve = {"localhost:" + std::to_string(server_.port()) + ":127.0.0.2,127.0.0.1"};
  auto count = std::make_shared<std::atomic<int>>(0);
  server_.set_default([count](const ReceivedRequest&) {
    return ++*count == 2 ? Reply().close() : html_page("page");  // the second dies unanswered
  });
  const std::string page = "https://localhost:" + std::to_string(server_.port()) + "/";
  EXPECT_EQ(client().get(page).body, "page");
  std::this_thread::sleep_for(milliseconds(2200));
  EXPECT_EQ(client().get(page).body, "page");
  EXPECT_EQ(server_.request_count(), 3u);
  EXPECT_EQ(server_.connection_count(), 2u);
}

TEST_F(HttpRequestTest, AnswerThatIsNotHttpIsReportedAsSuch) {
  server_.set_default(Reply().send("SSH-2.0-OpenSSH\r\n\r\n").close());
  FetchError e = failure_of("");
  EXPECT_EQ(e.kind(), FetchFailure::kNotHttp);
  EXPECT_THAT(e.detail(), Not(""));
}

// An event loop that never runs: a warm-up given to it never gets past its start.
class StalledLoop : public EventLoop {
 public:
  void watch_socket(std::intptr_t, int, std::function<void(int)>) override {}
  void set_timer(std::chrono::milliseconds, std::function<void()>) override {}
  void cancel_timer() override {}
};

// A lookup that comes while the warm-up has not even connected does not wait for it:
// finishing it would cost its own request first. It goes out on one connection of its own.
TEST_F(HttpRequestTest, LookupDropsAWarmUpThatHasNotConnected) {
  server_.set_default(html_page("page"));
  StalledLoop loop;
  client().warm_up(url(""), loop);
  ASSERT_TRUE(client().warming_up());
  EXPECT_EQ(client().get(url("?slovo=a")).body, "page");
  EXPECT_FALSE(client().warming_up());
  EXPECT_TRUE(server_.head_requests().empty());
  EXPECT_EQ(server_.connection_count(), 1u);
}

TEST_F(HttpRequestTest, FailedTransferLeavesTheClientUsable) {
  server_.handle("/broken",
                 Reply().send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort").reset());
  server_.handle("/fine", html_page("fine"));
  EXPECT_EQ(failure_of("broken").kind(), FetchFailure::kBrokenConnection);
  EXPECT_EQ(client().get(url("fine")).body, "fine");
}

// ---- Statuses and redirects ----

// Which final statuses fail: exactly 400 to 599, as client or server errors.
struct StatusCase {
  const char* name;
  int status;
  const char* reason;
  std::optional<FetchFailure> failure;
};

class StatusTest : public HttpRequestTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, FailsExactlyFor400To599NamingCodeReasonAndUrl) {
  const StatusCase& c = GetParam();
  server_.handle("/w", respond(c.status, c.reason, {{"Content-Type", "text/html"}}, "body"));
  const std::string target = url("w?slovo=pes");
  if (c.failure) {
    FetchError e = reader::failure_of(client(), target);
    EXPECT_EQ(e.kind(), *c.failure);
    EXPECT_EQ(e.status(), c.status);
    EXPECT_EQ(e.reason(), c.reason);
    EXPECT_EQ(e.url(), target);
    EXPECT_EQ(e.detail(), "HTTP " + std::to_string(c.status) + " " + c.reason + ", URL: " + target);
  } else {
    HttpResponse r = client().get(target);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, "body");
  }
  EXPECT_EQ(server_.request_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusTest,
    ::testing::Values(
        StatusCase{"Status200", 200, "OK", std::nullopt},
        StatusCase{"Status203", 203, "Non-Authoritative", std::nullopt},
        StatusCase{"Status399", 399, "Odd", std::nullopt},
        StatusCase{"Status400", 400, "Bad Request", FetchFailure::kHttpClientError},
        StatusCase{"Status404", 404, "Not Found", FetchFailure::kHttpClientError},
        StatusCase{"Status499", 499, "Odd Client", FetchFailure::kHttpClientError},
        StatusCase{"Status500", 500, "Internal Server Error", FetchFailure::kHttpServerError},
        StatusCase{"Status599", 599, "Network Timeout", FetchFailure::kHttpServerError}),
    czt_test::CaseName());

// Interim (1xx) answers before the response: a handful is read past, more end the
// request (each counts as data, so a server could hold it open for ever).
struct InterimCase {
  const char* name;
  int interim_answers;
  bool succeeds;
};

class InterimAnswerTest : public HttpRequestTest,
                          public ::testing::WithParamInterface<InterimCase> {};

TEST_P(InterimAnswerTest, AHandfulIsReadPastMoreFail) {
  std::string interim;
  for (int i = 0; i < GetParam().interim_answers; ++i) interim += "HTTP/1.1 100 Continue\r\n\r\n";
  server_.set_default(
      Reply().send(interim).send(response_bytes(200, "OK", {}, "page")).sleep(milliseconds(20000)));
  if (GetParam().succeeds) {
    EXPECT_EQ(client().get(url("")).body, "page");
  } else {
    const auto start = std::chrono::steady_clock::now();
    FetchError e = failure_of("");
    EXPECT_EQ(e.kind(), FetchFailure::kNotHttp);
    EXPECT_EQ(e.detail(), "more than 5 interim (1xx) answers");
    EXPECT_LT(seconds_since(start), 5.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Interims, InterimAnswerTest,
                         ::testing::Values(InterimCase{"Five", 5, true},
                                           InterimCase{"Six", 6, false},
                                           InterimCase{"Thousands", 5000, false}),
                         czt_test::CaseName());

TEST_F(HttpRequestTest, StatusFailureWithoutReasonPhraseStillNamesCodeAndUrl) {
  server_.handle("/w", respond(404, ""));
  FetchError e = failure_of("w");
  EXPECT_EQ(e.detail(), "HTTP 404, URL: " + url("w"));
  EXPECT_EQ(e.reason(), "");
}

TEST_F(HttpRequestTest, DetailQuotingAHugeUrlIsCut) {
  server_.set_default(respond(414, "URI Too Long"));
  const FetchError e = failure_of("?slovo=" + std::string(20000, 'a'));
  EXPECT_EQ(e.status(), 414);
  EXPECT_LE(e.detail().size(), 300u);
  EXPECT_THAT(e.detail(),
              AllOf(HasSubstr("HTTP 414 URI Too Long, URL: https://"), HasSubstr("...")));
}

TEST_F(HttpRequestTest, ReasonPhraseIsKeptOnOneLineInAscii) {
  server_.handle("/w", respond(503,
                               "Busy\x01\xC5\xBE"
                               "ed"));
  EXPECT_EQ(failure_of("w").reason(), "Busy ??ed");
}

TEST_F(HttpRequestTest, FollowsRedirectAndReadsTarget) {
  server_.handle("/start", redirect("/target?x=1"));
  server_.handle("/target", html_page("final", "iso-8859-2"));
  HttpResponse r = client().get(url("start"));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "final");
  EXPECT_EQ(r.content_type, "text/html; charset=iso-8859-2");  // the final response's
  EXPECT_EQ(r.effective_url, url("target?x=1"));
  EXPECT_THAT(server_.request_targets(), ElementsAre("/start", "/target?x=1"));
}

TEST_F(HttpRequestTest, StatusFailureAfterRedirectNamesFinalReasonAndUrl) {
  server_.handle("/old", redirect("/gone", 301, "Moved Permanently"));
  server_.handle("/gone", respond(410, "Gone Away"));
  FetchError e = failure_of("old");
  EXPECT_EQ(e.detail(), "HTTP 410 Gone Away, URL: " + url("gone"));
}

TEST_F(HttpRequestTest, RedirectLoopFailsAfterTheLimit) {
  server_.handle("/loop", redirect("/loop"));
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failure_of("loop").kind(), FetchFailure::kTooManyRedirects);
  EXPECT_LT(seconds_since(start), 10.0);
  EXPECT_EQ(server_.request_count(), static_cast<size_t>(options_.max_redirects) + 1);
}

TEST_F(HttpRequestTest, RedirectToPlainHttpIsRefused) {
  server_.handle("/", redirect("http://127.0.0.1:" + std::to_string(server_.port()) + "/plain"));
  FetchError e = failure_of("");
  EXPECT_EQ(e.kind(), FetchFailure::kRedirectRefused);
  EXPECT_THAT(e.detail(), Not(""));
  EXPECT_THAT(server_.request_targets(), ElementsAre("/"));
}

// ---- Time limits ----

// A server that goes quiet fails after the data limit, whether before the headers or
// inside the body.
struct StallCase {
  const char* name;
  Reply reply;
};

class StallTest : public HttpRequestTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, FailsAfterDataLimit) {
  server_.set_default(GetParam().reply);
  auto start = std::chrono::steady_clock::now();
  FetchError e = failure_of("");
  EXPECT_EQ(e.kind(), FetchFailure::kTimeLimit);
  EXPECT_EQ(e.detail(), "no data from the server for 1 s");
  EXPECT_EQ(e.own_detail().code, reader::DetailCode::kNoDataFor);
  EXPECT_EQ(e.own_detail().number, 1);
  double took = seconds_since(start);
  EXPECT_GT(took, 0.9);
  EXPECT_LT(took, 4.0);
  EXPECT_EQ(server_.request_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, StallTest,
    ::testing::Values(
        StallCase{"BeforeHeaders", Reply().sleep(milliseconds(10000))},
        StallCase{"AfterHeaders", Reply()
                                      .send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n")
                                      .sleep(milliseconds(10000))},
        StallCase{"MidBody", Reply()
                                 .send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
                                 .sleep(milliseconds(10000))},
        StallCase{
            "MidCompressedBody",
            Reply()
                .send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 100\r\n\r\n" +
                      gzip(std::string(1000, 'a')).substr(0, 12))
                .sleep(milliseconds(10000))}),
    czt_test::CaseName());

// The data limit is per wait and the only limit on a live transfer: a body that
// arrives in pieces 1.5 s apart for 6 s is read whole under a 2 s limit, also when
// a piece (the gzip header) decodes to nothing.
struct TrickleCase {
  const char* name;
  std::string headers;
  std::vector<std::string> pieces;
};

class TrickleTest : public HttpRequestTest, public ::testing::WithParamInterface<TrickleCase> {};

TEST_P(TrickleTest, SlowButNeverSilentForTheLimitIsReadWhole) {
  Reply reply;
  reply.send(GetParam().headers);
  std::string sent;
  for (const std::string& piece : GetParam().pieces) {
    reply.sleep(milliseconds(1500)).send(piece);
    sent += piece;
  }
  server_.set_default(reply);
  options_.data_timeout_s = 2;
  auto start = std::chrono::steady_clock::now();
  HttpResponse r = client().get(url(""));
  EXPECT_GT(seconds_since(start), 5.5);
  EXPECT_EQ(r.body, "abcd");
}

std::vector<std::string> gzip_pieces() {
  const std::string z = gzip("abcd");
  return {z.substr(0, 10), z.substr(10, z.size() - 18), z.substr(z.size() - 8, 4),
          z.substr(z.size() - 4)};
}

INSTANTIATE_TEST_SUITE_P(
    Trickles, TrickleTest,
    ::testing::Values(TrickleCase{"OneByteAtATime",
                                  "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n",
                                  {"a", "b", "c", "d"}},
                      TrickleCase{"GzipPieces",
                                  "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                      std::to_string(gzip("abcd").size()) + "\r\n\r\n",
                                  gzip_pieces()}),
    czt_test::CaseName());

// ---- Broken connections, TLS and certificates ----

struct BreakCase {
  const char* name;
  Reply reply;
};

class BrokenConnectionTest : public HttpRequestTest,
                             public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BrokenConnectionTest, FailsAsBrokenConnection) {
  server_.set_default(GetParam().reply);
  FetchError e = failure_of("");
  EXPECT_EQ(e.kind(), FetchFailure::kBrokenConnection);
  EXPECT_THAT(e.detail(), Not(""));
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, BrokenConnectionTest,
    ::testing::Values(
        BreakCase{"ClosedBeforeHeaders", Reply().close()},
        BreakCase{"ResetBeforeHeaders", Reply().reset()},
        BreakCase{"ClosedInsideHeaders", Reply().send("HTTP/1.1 200 OK\r\nContent-Le").close()},
        BreakCase{"ContentLengthLongerThanBody",
                  Reply().send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort").close()},
        BreakCase{"ResetInsideBody",
                  Reply().send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort").reset()}),
    czt_test::CaseName());

// Certificates that must not verify; no request may reach such a server.
struct CertCase {
  const char* name;
  ServerCert cert;
  bool trust_test_ca;
};

class CertificateTest : public ::testing::TestWithParam<CertCase> {
 protected:
  void SetUp() override { unset_proxy_environment(); }
};

TEST_P(CertificateTest, UnverifiedCertificateFails) {
  TlsServer server(GetParam().cert);
  server.set_default(html_page("secret"));
  RequestOptions options = loopback_options();
  if (!GetParam().trust_test_ca) options.ca_file.clear();  // the system's trust store
  HttpClient client(options);
  EXPECT_EQ(failure_of(client, server.base_url()).kind(), FetchFailure::kCertificate);
  EXPECT_EQ(server.request_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Certificates, CertificateTest,
                         ::testing::Values(CertCase{"SelfSigned", ServerCert::kSelfSigned, true},
                                           CertCase{"WrongHost", ServerCert::kWrongHost, true},
                                           CertCase{"UnknownCaForSystemStore", ServerCert::kTrusted,
                                                    false}),
                         czt_test::CaseName());

TEST(HttpRequestConnect, RefusedConnectionFails) {
  unset_proxy_environment();
  std::string dead_url;
  {
    TlsServer gone;
    dead_url = gone.base_url();
  }  // the port is closed again; nothing listens there now
  HttpClient client(loopback_options());
  FetchError e = failure_of(client, dead_url);
  EXPECT_EQ(e.kind(), FetchFailure::kConnectionRefused);
  EXPECT_THAT(e.detail(), HasSubstr("127.0.0.1"));
}

TEST(HttpRequestConnect, UnresolvableNameFails) {
  unset_proxy_environment();
  HttpClient client(loopback_options());
  // ".invalid" never resolves (RFC 6761).
  EXPECT_EQ(failure_of(client, "https://no-such-host.invalid/").kind(),
            FetchFailure::kNameNotResolved);
}

// ---- Body size and compression ----

TEST_F(HttpRequestTest, AnnouncedBodyOverTheCapFailsBeforeAnyBodyByte) {
  server_.handle("/announced",
                 respond(200, "OK", {{"Content-Length", std::to_string(kMaxBodyBytes + 1)}}, ""));
  FetchError e = failure_of("announced");
  EXPECT_EQ(e.kind(), FetchFailure::kTooLarge);
  EXPECT_EQ(e.detail(), "response body larger than 8 MB");
}

// The cap counts decoded bytes: a body of exactly 8 MB is read, one byte more fails,
// sent plainly or compressed.
struct CapCase {
  const char* name;
  size_t size;
  bool compressed;
  bool fits;
};

class BodyCapTest : public HttpRequestTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(BodyCapTest, CapAppliesToDecodedBytes) {
  const CapCase& c = GetParam();
  const std::string body(c.size, 'x');
  // No length announced: the body ends with the connection, so only the cap can stop it.
  std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
  if (c.compressed) head += "Content-Encoding: gzip\r\n";
  server_.set_default(Reply().send(head + "\r\n").send(c.compressed ? gzip(body) : body).close());
  options_.data_timeout_s = 20;  // the body streams without pause, but sanitizers are slow
  if (c.fits) {
    EXPECT_EQ(client().get(url("")).body.size(), c.size);
  } else {
    FetchError e = failure_of("");
    EXPECT_EQ(e.kind(), FetchFailure::kTooLarge);
    EXPECT_EQ(e.detail(), "response body larger than 8 MB");
    EXPECT_EQ(e.own_detail().code, reader::DetailCode::kBodyLargerThan);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BodyCapTest,
    ::testing::Values(CapCase{"PlainAtTheCap", kMaxBodyBytes, false, true},
                      CapCase{"PlainOverTheCap", kMaxBodyBytes + 1, false, false},
                      CapCase{"GzipAtTheCap", kMaxBodyBytes, true, true},
                      CapCase{"GzipOverTheCap", kMaxBodyBytes + 1, true, false}),
    czt_test::CaseName());

TEST_F(HttpRequestTest, GzipBombFailsAsTooLargeWithMemoryBounded) {
  // About 2 MB on the wire that would inflate to 2 GiB.
  static const std::string bomb = gzip_bomb(size_t{2} << 30);
  server_.set_default(
      respond(200, "OK", {{"Content-Type", "text/html"}, {"Content-Encoding", "gzip"}}, bomb));
  options_.data_timeout_s = 20;
  const long peak_before = peak_resident_kb();
  auto start = std::chrono::steady_clock::now();
  FetchError e = failure_of("");
  EXPECT_EQ(e.kind(), FetchFailure::kTooLarge);
  EXPECT_LT(seconds_since(start), 30.0);
  // The body stops at the cap: the peak grows by far less than the inflated size.
  EXPECT_LT(peak_resident_kb() - peak_before, 64 * 1024);
}

struct EncodingCase {
  const char* name;
  const char* encoding;
  std::string (*encode)(std::string_view);
};

class ContentEncodingTest : public HttpRequestTest,
                            public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(ContentEncodingTest, CompressedBodyIsDecoded) {
  const std::string page =
      "<table><tr><td>1. p\xC3\xA1"
      "d</td></tr></table>" +
      std::string(5000, ' ');
  server_.set_default(respond(
      200, "OK",
      {{"Content-Type", "text/html; charset=utf-8"}, {"Content-Encoding", GetParam().encoding}},
      GetParam().encode(page)));
  HttpResponse r = client().get(url(""));
  EXPECT_EQ(r.body, page);
  EXPECT_EQ(r.content_type, "text/html; charset=utf-8");
}

INSTANTIATE_TEST_SUITE_P(Encodings, ContentEncodingTest,
                         ::testing::Values(EncodingCase{"Gzip", "gzip", &gzip},
                                           EncodingCase{"Deflate", "deflate", &zlib_deflate}),
                         czt_test::CaseName());

TEST_F(HttpRequestTest, BodyThatIsNotValidGzipFailsWithADescription) {
  server_.set_default(
      respond(200, "OK", {{"Content-Encoding", "gzip"}}, "<p>plain text, not gzip</p>"));
  FetchError e = failure_of("");
  EXPECT_EQ(e.kind(), FetchFailure::kBadContentEncoding);
  EXPECT_THAT(e.detail(), AllOf(Not(""), Not(HasSubstr("\n"))));
}

}  // namespace
}  // namespace reader
