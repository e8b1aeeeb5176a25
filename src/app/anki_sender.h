// "Ankiに追加" off the window's event loop: the AnkiConnect conversation
// (anki/anki_connect.h) runs on a thread of its own, one at a time, within the
// settings' deadline, and its outcome reaches `report` on the event loop (polled by
// a timer) as one sentence (app/anki_texts.h). A request while
// one runs is refused with a status message, so a learner pressing repeatedly gets
// no pile of requests nor of messages. The window never waits for Anki, not even
// when it closes during a conversation.
//
// How a form is said and its sound come from set_speech: the pronunciation (the 発音
// field), the file name of a form's sound and its WAV file (the 音声 field), all asked
// on the conversation's thread. Until they are given those fields stay empty; the
// main window gives the speech's (app/word_voice.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "anki/anki_connect.h"
#include "tk/interp.h"

namespace app {

class AnkiSender {
 public:
  using Report = std::function<void(const std::string& message)>;

  // Talks to AnkiConnect as `settings` say (tests: a stand-in on another loopback
  // port, a shorter deadline).
  AnkiSender(tk::Interp& tk, Report report, anki::AnkiSettings settings = {});
  ~AnkiSender();
  AnkiSender(const AnkiSender&) = delete;
  AnkiSender& operator=(const AnkiSender&) = delete;

  // Adds the entries to `deck` (none given: the settings' deck); reports at once when
  // a conversation still runs.
  void send(std::vector<notebook::SavedEntry> entries, std::string deck = {});
  // How the notes get the pronunciation and the sound of their forms; each is called
  // on the conversation's thread, never on the window's.
  void set_speech(table::PronunciationOf pronunciation_of, table::SoundFileOf sound_file_of,
                  anki::SoundWav sound_wav);
  bool busy() const;
  const anki::AnkiSettings& settings() const { return settings_; }

 private:
  struct Shared;
  void poll();

  tk::Interp& tk_;
  Report report_;
  anki::AnkiSettings settings_;
  table::PronunciationOf pronunciation_of_;
  table::SoundFileOf sound_file_of_;
  anki::SoundWav sound_wav_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace app
