// A request on a kept connection through Schannel, which counts no TLS records: the
// client cannot see whether part of an answer arrived, so a request whose
// connection died is never sent again, even after the idleness that allows it where
// records are counted. The loopback site the runner starts (CZT_TLS_TEST_PORT)
// answers "slovo=kept-cut" on a kept connection with the start of a status line and
// a close, and as a connection's first request with a page: a resend would succeed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "reader/http_request.h"

namespace reader {
namespace {

TEST(KeptConnection, RequestThatGotPartOfAStatusLineIsNotSentAgain) {
  const char* port = std::getenv("CZT_TLS_TEST_PORT");
  ASSERT_NE(port, nullptr)
      << "run through tests/windows/run-wine-suites.sh, which starts the server";
  RequestOptions options;
  options.ca_file = std::string(CZT_CERT_DIR) + "/ca.pem";
  options.connect_timeout_s = 10;
  options.data_timeout_s = 10;
  HttpClient client(options);
  const std::string site = std::string("https://localhost:") + port + "/?slovo=";
  EXPECT_EQ(client.get(site + "%C5%BEena").status, 200);
  // Longer than the idleness after which a request that died unanswered may go out
  // again where the start of an answer can be seen.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  try {
    const HttpResponse response = client.get(site + "kept-cut");
    ADD_FAILURE() << "the request was sent again (status " << response.status << ")";
  } catch (const FetchError& e) {
    EXPECT_EQ(e.kind(), FetchFailure::kBrokenConnection) << e.what();
  }
}

}  // namespace
}  // namespace reader
