// Running the toolkit's event loop from a test: until a time, or until a condition
// holds. Timers and window events run meanwhile; between events the test sleeps a
// little rather than spin.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tk/interp.h"

namespace czt_test {

using Clock = std::chrono::steady_clock;

// Runs the event loop until `until`.
inline void pump_until(tk::Interp& tk, Clock::time_point until) {
  while (Clock::now() < until) {
    if (!tk.do_one_event(false)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Runs the event loop until `done()` holds or `limit` has passed; returns done().
inline bool pump_while_not(tk::Interp& tk, const std::function<bool()>& done,
                           std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  while (!done() && Clock::now() < until) {
    if (!tk.do_one_event(false)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace czt_test
