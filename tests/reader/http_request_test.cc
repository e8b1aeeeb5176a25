// The HTTPS request against a loopback server that scripts each answer.
#include "reader/http_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "tls_server.h"

namespace reader {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using std::chrono::milliseconds;
using namespace czt_test;

RequestOptions loopback_options() {
  RequestOptions o;
  o.ca_file = test_ca_file();
  o.connect_timeout_s = 5;
  o.data_timeout_s = 1;  // a stalled server fails after about a second
  return o;
}

// The failure text of a request that must fail; "" (and a test failure) if it did not.
std::string failure_of(const std::string& url, const RequestOptions& options) {
  try {
    http_get(url, options);
  } catch (const FetchError& e) {
    return e.what();
  }
  ADD_FAILURE() << "request unexpectedly succeeded: " << url;
  return {};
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
  TlsServer server_;
  RequestOptions options_ = loopback_options();
};

TEST(HttpClientReady, LibcurlSpeaksHttps) {
  std::string why = "untouched";
  EXPECT_TRUE(http_client_ready(&why));
  EXPECT_EQ(why, "untouched");
  EXPECT_TRUE(http_client_ready(nullptr));
}

TEST_F(HttpRequestTest, ReadsPageWithOneRequest) {
  server_.handle("/page", html_page("<p>ahoj</p>", "windows-1250"));
  HttpResponse r = http_get(url("page?a=1"), options_);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<p>ahoj</p>");
  EXPECT_EQ(r.content_type, "text/html; charset=windows-1250");
  EXPECT_EQ(r.effective_url, url("page?a=1"));
  EXPECT_THAT(server_.request_lines(), ElementsAre("GET /page?a=1 HTTP/1.1"));
}

TEST_F(HttpRequestTest, SendsNoCookieOrCredentialAndKeepsNoCookie) {
  server_.handle("/first", respond(302, "Found",
                                   {{"Set-Cookie", "session=abc; Path=/"}, {"Location", "/second"}}));
  server_.handle("/second", respond(200, "OK", {{"Set-Cookie", "other=def; Path=/"}}, "x"));
  http_get(url("first"), options_);
  http_get(url("second"), options_);
  auto requests = server_.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& req : requests) {
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.header("Cookie"), "") << req.line;
    EXPECT_EQ(req.header("Authorization"), "") << req.line;
    EXPECT_TRUE(req.body.empty());
  }
}

// Which final statuses fail: exactly 400 to 599.
struct StatusCase {
  int status;
  const char* reason;
  bool fails;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << "Status" << c.status; }

class StatusTest : public HttpRequestTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, FailsExactlyFor400To599NamingCodeReasonAndUrl) {
  const StatusCase& c = GetParam();
  server_.handle("/w", respond(c.status, c.reason, {{"Content-Type", "text/html"}}, "body"));
  const std::string target = url("w?slovo=pes");
  if (c.fails) {
    std::string text = failure_of(target, options_);
    EXPECT_EQ(text, "HTTPエラー " + std::to_string(c.status) + " " + c.reason + " (URL: " +
                        target + ")");
  } else {
    HttpResponse r = http_get(target, options_);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, "body");
  }
  EXPECT_EQ(server_.request_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusTest,
    ::testing::Values(StatusCase{200, "OK", false}, StatusCase{203, "Non-Authoritative", false},
                      StatusCase{399, "Odd", false}, StatusCase{400, "Bad Request", true},
                      StatusCase{404, "Not Found", true},
                      StatusCase{500, "Internal Server Error", true},
                      StatusCase{599, "Network Timeout", true}),
    [](const auto& info) { return "Status" + std::to_string(info.param.status); });

TEST_F(HttpRequestTest, StatusFailureWithoutReasonPhraseStillNamesCodeAndUrl) {
  server_.handle("/w", respond(404, ""));
  EXPECT_EQ(failure_of(url("w"), options_), "HTTPエラー 404 (URL: " + url("w") + ")");
}

TEST_F(HttpRequestTest, FollowsRedirectAndReadsTarget) {
  server_.handle("/start", redirect("/target?x=1"));
  server_.handle("/target", html_page("final", "iso-8859-2"));
  HttpResponse r = http_get(url("start"), options_);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "final");
  EXPECT_EQ(r.content_type, "text/html; charset=iso-8859-2");  // the final response's
  EXPECT_EQ(r.effective_url, url("target?x=1"));
  EXPECT_THAT(server_.request_targets(), ElementsAre("/start", "/target?x=1"));
}

TEST_F(HttpRequestTest, StatusFailureAfterRedirectNamesFinalReasonAndUrl) {
  server_.handle("/old", redirect("/gone", 301, "Moved Permanently"));
  server_.handle("/gone", respond(410, "Gone Away"));
  EXPECT_EQ(failure_of(url("old"), options_), "HTTPエラー 410 Gone Away (URL: " + url("gone") + ")");
}

TEST_F(HttpRequestTest, RedirectLoopFailsAfterTheLimit) {
  server_.handle("/loop", redirect("/loop"));
  auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(failure_of(url("loop"), options_), StartsWith("リダイレクトが多すぎます ("));
  EXPECT_LT(seconds_since(start), 10.0);
  EXPECT_EQ(server_.request_count(), static_cast<size_t>(options_.max_redirects) + 1);
}

TEST_F(HttpRequestTest, RedirectToPlainHttpIsRefused) {
  server_.handle("/", redirect("http://127.0.0.1:" + std::to_string(server_.port()) + "/plain"));
  EXPECT_THAT(failure_of(url(""), options_), StartsWith("通信に失敗しました ("));
  EXPECT_THAT(server_.request_targets(), ElementsAre("/"));
}

// A server that goes quiet fails after the data limit, whether before the headers or
// inside the body; the limit is per wait, so a slow but steady body succeeds.
struct StallCase {
  const char* name;
  Reply reply;
};
void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class StallTest : public HttpRequestTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTest, FailsAfterDataLimit) {
  server_.set_default(GetParam().reply);
  auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(failure_of(url(""), options_), StartsWith("時間切れです ("));
  double took = seconds_since(start);
  EXPECT_GT(took, 0.9);
  EXPECT_LT(took, 4.0);
  EXPECT_EQ(server_.request_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, StallTest,
    ::testing::Values(
        StallCase{"BeforeHeaders", Reply().sleep(milliseconds(10000))},
        StallCase{"AfterHeaders",
                  Reply().send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n").sleep(milliseconds(10000))},
        StallCase{"MidBody", Reply()
                                 .send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
                                 .sleep(milliseconds(10000))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpRequestTest, SlowButSteadyBodyIsNotCutByTheDataLimit) {
  Reply reply;
  reply.send("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\n");
  for (char c : std::string("abcd")) reply.sleep(milliseconds(400)).send(std::string(1, c));
  server_.set_default(reply);
  HttpResponse r = http_get(url(""), options_);  // 1.6 s in all, never 1 s without data
  EXPECT_EQ(r.body, "abcd");
}

// Broken connections: each fails with the same sentence and libcurl's detail.
struct BreakCase {
  const char* name;
  Reply reply;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class BrokenConnectionTest : public HttpRequestTest,
                             public ::testing::WithParamInterface<BreakCase> {};

TEST_P(BrokenConnectionTest, FailsAsBrokenConnection) {
  server_.set_default(GetParam().reply);
  EXPECT_THAT(failure_of(url(""), options_), StartsWith("接続が途中で切れました ("));
  EXPECT_EQ(server_.request_count(), 1u);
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
    [](const auto& info) { return std::string(info.param.name); });

// Certificates that must not verify; no request may reach such a server.
struct CertCase {
  const char* name;
  ServerCert cert;
  bool trust_test_ca;
};
void PrintTo(const CertCase& c, std::ostream* os) { *os << c.name; }

class CertificateTest : public ::testing::TestWithParam<CertCase> {
 protected:
  void SetUp() override { unset_proxy_environment(); }
};

TEST_P(CertificateTest, UnverifiedCertificateFails) {
  TlsServer server(GetParam().cert);
  server.set_default(html_page("secret"));
  RequestOptions options = loopback_options();
  if (!GetParam().trust_test_ca) options.ca_file.clear();  // the system's trust store
  EXPECT_THAT(failure_of(server.base_url(), options), StartsWith("証明書を検証できません ("));
  EXPECT_EQ(server.request_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, CertificateTest,
    ::testing::Values(CertCase{"SelfSigned", ServerCert::kSelfSigned, true},
                      CertCase{"WrongHost", ServerCert::kWrongHost, true},
                      CertCase{"UnknownCaForSystemStore", ServerCert::kTrusted, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequestConnect, RefusedConnectionFails) {
  unset_proxy_environment();
  std::string dead_url;
  {
    TlsServer gone;
    dead_url = gone.base_url();
  }  // the port is closed again; nothing listens there now
  EXPECT_THAT(failure_of(dead_url, loopback_options()),
              AllOf(StartsWith("接続が拒否されました ("), HasSubstr("127.0.0.1")));
}

TEST_F(HttpRequestTest, BodyOverTheSizeCapFails) {
  // Announced too large: refused before any body byte.
  server_.handle("/announced", respond(200, "OK", {{"Content-Length", "70000000"}}, ""));
  EXPECT_EQ(failure_of(url("announced"), options_), "応答が大きすぎます (上限 64 MB を超えました)");

  // Not announced (ends with the connection): cut when the cap is passed. The body
  // streams without pause, but a slow machine (sanitizers) needs more than 1 s here.
  options_.data_timeout_s = 20;
  server_.handle("/streamed",
                 Reply()
                     .send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")
                     .send(std::string(64u * 1024 * 1024 + 1, 'x'))
                     .close());
  EXPECT_EQ(failure_of(url("streamed"), options_), "応答が大きすぎます (上限 64 MB を超えました)");
}

}  // namespace
}  // namespace reader
