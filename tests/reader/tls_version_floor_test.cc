// The client's own TLS floor, in a process whose OpenSSL configuration accepts
// TLS 1.0 and 1.1 (legacy_tls.cnf, set before OpenSSL starts).
#include <gtest/gtest.h>

#include <cstdlib>

#include "reader/http_request.h"
#include "tls_server.h"

namespace reader {
namespace {

using namespace czt_test;

RequestOptions loopback_options() {
  RequestOptions o;
  o.ca_file = test_ca_file();
  o.connect_timeout_s = 5;
  o.data_timeout_s = 5;
  return o;
}

TEST(TlsVersionFloor, ServerOfferingOnlyTls11IsRefused) {
  unset_proxy_environment();
  TlsServer server(ServerCert::kTrusted, ServerTls::kUpToTls1_1);
  server.set_default(html_page("old"));
  // This process's settings accept TLS 1.1: a client that sets no floor gets it.
  ASSERT_EQ(negotiated_tls_version(server.port()), "TLSv1.1");

  HttpClient client(loopback_options());
  try {
    client.get(server.base_url());
    FAIL() << "a TLS 1.1 server was accepted";
  } catch (const FetchError& e) {
    EXPECT_EQ(e.kind(), FetchFailure::kTls) << e.what();
  }
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(TlsVersionFloor, ModernServerIsReadInTheSameProcess) {
  unset_proxy_environment();
  TlsServer server;
  server.set_default(html_page("new"));
  HttpClient client(loopback_options());
  EXPECT_EQ(client.get(server.base_url()).body, "new");
}

}  // namespace
}  // namespace reader

int main(int argc, char** argv) {
  setenv("OPENSSL_CONF", CZT_LEGACY_TLS_CONF, 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
