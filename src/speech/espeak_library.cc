#include "speech/espeak_library.h"

#include <espeak-ng/speak_lib.h>

namespace speech::espeak_library {

std::mutex& lock() {
  static std::mutex m;
  return m;
}

bool ready_locked() {
  enum class State { kUntried, kReady, kFailed };
  static State state = State::kUntried;
  if (state == State::kUntried) {
    // espeakINITIALIZE_DONT_EXIT: without it a missing data folder ends the process.
    const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    state = rate > 0 && espeak_SetVoiceByName("cs") == EE_OK ? State::kReady : State::kFailed;
  }
  return state == State::kReady;
}

}  // namespace speech::espeak_library
