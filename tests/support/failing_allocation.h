// An operator new that fails on request, for the tests that make every allocation
// of one operation fail in turn. A test binary gets it by linking the
// czt_failing_allocation object library, which replaces the global operator new and
// delete for the whole binary.
//
// Arming and disarming allocate nothing, so they may run inside the code under test.
#pragma once

namespace czt_test {

// The n-th allocation on this thread from now on throws std::bad_alloc (n >= 1).
void fail_allocation(long n) noexcept;
// No allocation fails from now on.
void disarm_allocation_failure() noexcept;
// Whether an armed failure happened since the last fail_allocation().
bool allocation_failed() noexcept;

}  // namespace czt_test
