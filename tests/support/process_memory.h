// This process's memory as the kernel counts it (/proc/self/status), for the tests
// and benchmarks that bound what a page costs. Linux only: elsewhere both are -1.
#pragma once

namespace czt_test {

// Resident memory now (VmRSS), in kB; -1 when it cannot be read.
long resident_kb();
// The most resident memory so far (VmHWM), in kB; -1 when it cannot be read.
long peak_resident_kb();

}  // namespace czt_test
