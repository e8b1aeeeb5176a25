#include "failing_allocation.h"

#include <cstdlib>
#include <new>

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

namespace czt_test {

void fail_allocation(long n) noexcept {
  failure_injected = false;
  allocations_until_failure = n;
}

void disarm_allocation_failure() noexcept { allocations_until_failure = 0; }

bool allocation_failed() noexcept { return failure_injected; }

}  // namespace czt_test
