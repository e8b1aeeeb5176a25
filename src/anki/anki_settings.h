// Every setting of the program's Anki side in one place: where AnkiConnect listens and
// which of its versions is spoken, how long it may take, and where the notes go (the
// note type, the deck, the tag, the exported file's name). Each member's comment
// gives its default and why. A default-constructed value is what the program uses;
// tests change single members (a stand-in's port, a short deadline).
#pragma once

#include <string>

namespace anki {

struct AnkiSettings {
  // AnkiConnect's address. Default: "http://127.0.0.1:8765", the add-on's own
  // default. Only plain HTTP to 127.0.0.1 is ever sent (anki/local_post.h): the
  // requests carry the learner's notes and go to no other computer.
  std::string url = "http://127.0.0.1:8765";

  // The AnkiConnect API version the requests ask for, and the oldest the add-on may
  // speak. Default: 6, the version that has every action the conversation uses
  // (createModel and canAddNotesWithErrorDetail among them) and that current
  // releases still answer.
  int version = 6;

  // Each request's limit in milliseconds, connecting included. Default: 2000. The
  // add-on answers on this computer within milliseconds; two seconds pass only when
  // Anki hangs (a modal dialog open), and the learner should hear so soon.
  long request_timeout_ms = 2000;

  // The whole conversation's limit in milliseconds, every request included. Default:
  // 15000. A conversation is a few requests (one more per sound stored); a peer that
  // answers each one just within its limit must not keep "Ankiへの追加を待っています…"
  // for minutes. Sounds are stored only while more than two requests' limits are
  // left of it, so that the notes themselves always get their turn.
  long conversation_deadline_ms = 15000;

  // The program's own note type, made if it is missing (anki/note_type.h). Default:
  // "チェコ語変化表", the program's name: a type of the learner's own never takes
  // the program's notes, and the name reads the same in every interface language.
  std::string note_type = "チェコ語変化表";

  // The deck the notes go to, made if it is missing. Default: "チェコ語": the cards
  // are the learner's Czech, wherever they come from; a learner who keeps another
  // deck names it here.
  std::string deck = "チェコ語";

  // The tag on every note sent. Default: "czech-tables", the program's name in
  // ASCII, which Anki's search takes without quoting.
  std::string tag = "czech-tables";

  // The file name an export offers. Default: "czech-tables-anki.txt": the program's
  // name and what the file is for, with the extension Anki's import dialog lists.
  std::string export_file_name = "czech-tables-anki.txt";
};

}  // namespace anki
