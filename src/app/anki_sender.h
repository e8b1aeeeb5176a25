// "Ankiに追加" off the window's event loop: the AnkiConnect conversation
// (notebook/anki_connect.h) runs on a thread of its own, one at a time, and its
// outcome reaches `report` on the event loop (polled by a timer). A request while
// one runs is refused with a status message, so a learner pressing repeatedly gets
// no pile of requests nor of messages. The window never waits for Anki, not even
// when it closes during a conversation.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "anki/anki_connect.h"
#include "tk/interp.h"

namespace app {

class AnkiSender {
 public:
  using Report = std::function<void(const std::string& message)>;

  // Talks to AnkiConnect at `url` (tests: a stand-in on another loopback port).
  AnkiSender(tk::Interp& tk, Report report, std::string url = anki::kAnkiConnectUrl);
  ~AnkiSender();
  AnkiSender(const AnkiSender&) = delete;
  AnkiSender& operator=(const AnkiSender&) = delete;

  // Adds `entry` to the deck `deck`; reports at once when a conversation still runs.
  void send(notebook::SavedEntry entry, std::string deck);
  bool busy() const;

 private:
  struct Shared;
  void poll();

  tk::Interp& tk_;
  Report report_;
  std::string url_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace app
