// The processor time this program has used, the clock the search for the words
// meant is bounded by: other work on a busy machine does not stretch it.
// (std::clock is that on POSIX, but the time since the start on Windows.)
#pragma once

#include <chrono>

namespace suggest {

// Processor time used by the whole process so far, user and system.
std::chrono::microseconds processor_time();

}  // namespace suggest
