// No exception leaves the client's libcurl callbacks: every allocation of a request
// is made to fail in turn (this binary links the failing operator new), and each failure must
// reach the caller as an ordinary exception with the client still usable.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "failing_allocation.h"
#include "reader/http_request.h"
#include "tls_server.h"

namespace reader {
namespace {

using namespace czt_test;

TEST(CallbackFailure, EachFailedAllocationReachesTheCallerAndTheClientGoesOn) {
  unset_proxy_environment();
  TlsServer server;
  const std::string body(200 * 1024, 'x');  // arrives in many pieces: the body grows several times
  // A reason phrase too long for the small-string buffer: its copy allocates.
  server.set_default(
      respond(200, "OK, with a reason phrase long enough to be allocated", {}, body));
  RequestOptions options;
  options.ca_file = test_ca_file();
  options.data_timeout_s = 20;
  HttpClient client(options);
  ASSERT_EQ(client.get(server.base_url()).body, body);

  int failures = 0;
  int transfers_cut = 0;  // failures inside a live transfer: the connection was dropped
  for (long n = 1; n < 10000; ++n) {
    const size_t connections_before = server.connection_count();
    fail_allocation(n);
    bool threw_bad_alloc = false;
    try {
      client.get(server.base_url());
    } catch (const std::bad_alloc&) {
      threw_bad_alloc = true;
    }
    disarm_allocation_failure();
    if (!allocation_failed()) break;  // every allocation of a request has failed once
    ++failures;
    EXPECT_TRUE(threw_bad_alloc) << "allocation " << n;
    EXPECT_EQ(client.get(server.base_url()).body, body) << "after allocation " << n << " failed";
    if (server.connection_count() > connections_before) ++transfers_cut;
  }
  EXPECT_GT(failures, 3);
  EXPECT_GT(transfers_cut, 0) << "no failure happened inside a callback";
}

}  // namespace
}  // namespace reader
