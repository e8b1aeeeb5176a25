// TLS through Schannel with the test CA trusted through CURLOPT_CAINFO (tests only:
// the program itself trusts the Windows certificate store). libcurl then checks the
// chain itself, so a certificate from another CA must fail. The server is the
// loopback site the runner starts (CZT_TLS_TEST_PORT); Schannel in libcurl 7.88
// matches certificates to names, not to IP addresses, hence localhost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "reader/http_request.h"
#include "test_helpers.h"

namespace reader {
namespace {

struct TrustCase {
  const char* name;
  const char* ca_file;  // in the test certificate folder
  bool trusted;
};

class TrustedCa : public ::testing::TestWithParam<TrustCase> {};

TEST_P(TrustedCa, DecidesWhetherTheServerIsReached) {
  const char* port = std::getenv("CZT_TLS_TEST_PORT");
  ASSERT_NE(port, nullptr)
      << "run through tests/windows/run-wine-suites.sh, which starts the server";
  RequestOptions options;
  options.ca_file = std::string(CZT_CERT_DIR) + "/" + GetParam().ca_file;
  options.connect_timeout_s = 10;
  options.data_timeout_s = 10;
  HttpClient client(options);
  const std::string url = std::string("https://localhost:") + port + "/?slovo=%C5%BEena";
  if (GetParam().trusted) {
    HttpResponse response = client.get(url);
    EXPECT_EQ(response.status, 200);
    EXPECT_NE(response.body.find("Internetová jazyková příručka"), std::string::npos);
  } else {
    try {
      client.get(url);
      ADD_FAILURE() << "a server whose CA is not trusted was reached";
    } catch (const FetchError& e) {
      EXPECT_EQ(e.kind(), FetchFailure::kCertificate) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Schannel, TrustedCa,
                         ::testing::Values(TrustCase{"TestCa", "ca.pem", true},
                                           TrustCase{"AnotherCa", "selfsigned.pem", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace reader
