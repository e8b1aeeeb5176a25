// Why a word could not be spoken: a kind for the caller to act on and a detail in
// the words of the library that failed (espeak-ng's or the sound server's status
// text, or the character that was refused). No text here is meant for the user as
// it stands: the window turns the kind into its own sentence and may add the detail.
#pragma once

#include <string>

namespace speech {

enum class SpeechFailureKind {
  kNothingToSpeak,  // no phonemes or no Czech letters, or a character outside them
  kEngine,          // espeak-ng did not start (its data missing or unreadable)
  kVoice,           // espeak-ng has no Czech voice
  kSynthesis,       // espeak-ng started but made no sound of the word
  kNoSoundOutput,   // no sound server (or device) answered in time
  kPlayback,        // the sound server was reached but the sound did not get through
};

struct SpeechFailure {
  SpeechFailureKind kind;
  std::string detail;  // one line, may be empty
};

}  // namespace speech
