// libespeak-ng as one engine per process: its state is global and not safe for
// two threads at once, so every caller in this program holds lock() for each call
// into it (the palatal oracle, the synthesiser) and sets it up through
// ready_locked(), never with espeak_Initialize of its own.
//
// The set-up runs once, on first use: the library in synchronous mode (samples go
// to a callback, no audio device of its own), failures reported rather than
// ending the process, and the Czech voice. A failed set-up (no data files) is not
// retried; every later call answers false at once.
#pragma once

#include <mutex>

namespace speech::espeak_library {

std::mutex& lock();

// True when the library is set up with the Czech voice. The caller holds lock().
bool ready_locked();

}  // namespace speech::espeak_library
