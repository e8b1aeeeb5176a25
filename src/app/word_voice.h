// The window's voice: how forms sound, and saying a word.
//
// The IPA of the window and the cards comes from the transcription rules with the
// process's palatal oracle (palatal_oracle()): espeak-ng's Czech voice where the
// build has speech, none otherwise. A word is said by one speech::Speaker, made on
// the first speak(): the phonemes the rules make of the word, in espeak-ng's
// notation, so that what is heard is what the line shows. A press while a word is
// being said stops it and says the new one. A failure reaches `report` as the
// status line's one line (speech_failure_text.h), polled every kSpeechPollMs on the
// event loop while a word is on its way; the window never waits for the voice.
// warm_up() starts the engine on a thread of its own, so that neither start-up nor
// the window's thread pays for it. Destruction stops the word being said and joins
// the voice's threads, within the playback's limits.
//
// Two implementations, chosen by CMake: word_voice_espeak.cc where the build links
// espeak-ng (czt_speech), word_voice_silent.cc where it does not (a Windows build
// whose libraries lack it): there nothing is said, can_speak() is false and each
// speak() reports kNoSpeechText, and the cards carry no sound.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "speech/palatal_oracle.h"
#include "tk/interp.h"

namespace app {

inline constexpr int kSpeechPollMs = 50;

// The process's palatal oracle; null in a build without speech.
const speech::PalatalOracle* palatal_oracle();

// How a card says its form: forms_ipa (pronunciation_line.h) with the process's
// oracle ("[ˈpotoku], [ˈpotot͡sɛ]"), for table::CardWords.
std::string card_pronunciation(std::string_view form);

// The sound a note carries of its form (its 音声 field, through AnkiConnect): the
// file name it is stored under (speech::sound_file_name) and the WAV file, both of
// the phonemes the rules make of the form, so that one name always names one
// sound and a form two notes share is one file. The WAV is synthesised by the
// process's espeak-ng on the calling thread: call it off the window's. "" and
// nothing in a build without speech, and for a form with nothing to say.
std::string card_sound_file(std::string_view form);
std::optional<std::string> card_sound_wav(std::string_view form);

class WordVoice {
 public:
  using Report = std::function<void(const std::string& message)>;
  // Called on the speaker's thread with each phoneme string as it goes to the
  // engine (tests: what is said).
  using Observer = std::function<void(const std::string& phonemes)>;

  WordVoice(tk::Interp& tk, Report report);
  ~WordVoice();
  WordVoice(const WordVoice&) = delete;
  WordVoice& operator=(const WordVoice&) = delete;

  // Whether this build can say anything.
  static bool can_speak();

  // Starts the engine on a thread of its own unless it has been started.
  void warm_up();
  // Says `word` (a word or a phrase in Czech letters).
  void speak(std::string_view word);
  // Whether a word is on its way.
  bool busy() const;
  // Tests: `observer` hears what the speaker made after this call says.
  void observe(Observer observer);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace app
