// No exception leaves the client's libcurl callbacks: every allocation of a request
// is made to fail in turn (this binary replaces operator new), and each failure must
// reach the caller as an ordinary exception with the client still usable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "reader/http_request.h"
#include "tls_server.h"

namespace {

// The allocation on this thread that fails: the n-th from arming, counted down.
thread_local long allocations_until_failure = 0;
thread_local bool failure_injected = false;

void* allocate(std::size_t n) {
  if (allocations_until_failure > 0 && --allocations_until_failure == 0) {
    failure_injected = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace reader {
namespace {

using namespace czt_test;

TEST(CallbackFailure, EachFailedAllocationReachesTheCallerAndTheClientGoesOn) {
  unset_proxy_environment();
  TlsServer server;
  const std::string body(200 * 1024, 'x');  // arrives in many pieces: the body grows several times
  // A reason phrase too long for the small-string buffer: its copy allocates.
  server.set_default(respond(200, "OK, with a reason phrase long enough to be allocated", {}, body));
  RequestOptions options;
  options.ca_file = test_ca_file();
  options.data_timeout_s = 20;
  HttpClient client(options);
  ASSERT_EQ(client.get(server.base_url()).body, body);

  int failures = 0;
  int transfers_cut = 0;  // failures inside a live transfer: the connection was dropped
  for (long n = 1; n < 10000; ++n) {
    const size_t connections_before = server.connection_count();
    failure_injected = false;
    allocations_until_failure = n;
    bool threw_bad_alloc = false;
    try {
      client.get(server.base_url());
    } catch (const std::bad_alloc&) {
      threw_bad_alloc = true;
    }
    allocations_until_failure = 0;
    if (!failure_injected) break;  // every allocation of a request has failed once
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
