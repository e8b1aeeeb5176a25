#include <windows.h>

#include "suggest/processor_time.h"

namespace suggest {

namespace {

// A FILETIME span, in units of 100 ns.
long long hundred_ns(const FILETIME& t) {
  return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                t.dwLowDateTime);
}

}  // namespace

std::chrono::microseconds processor_time() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return {};
  return std::chrono::microseconds((hundred_ns(kernel) + hundred_ns(user)) / 10);
}

}  // namespace suggest
