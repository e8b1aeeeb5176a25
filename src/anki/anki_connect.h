// Adding a saved or shown entry to a running Anki through its AnkiConnect add-on:
// JSON requests with "version": 6 to http://127.0.0.1:8765 only.
//
// An entry becomes one note per distinct form of its table (anki_cards), each
// carded in both directions. The conversation, each step one request:
//   version          the add-on answers at all, and speaks version 6 or later;
//   modelNames       the note types, named in Anki's interface language;
//   modelFieldNames  for each type in turn; cloze types are passed over. A type with
//   modelTemplates   exactly two fields (the first takes the front, the second the
//                    back) and two card templates is a reversed type, and taken at
//                    once; without one, the first two-field type is taken and each
//                    note is sent once more with its fields swapped. No stock name
//                    ("Basic", "Front", "Back") is assumed;
//   createDeck       the deck, if it is missing (an existing one is kept);
//   canAddNotes      which notes would not be duplicates;
//   addNotes         those notes, tagged "czech-tables".
// Every outcome is one Japanese sentence for the status line. Pure over `Post`, which
// carries one request and gives the answer's body (or throws); it blocks, so the
// window runs the conversation off its event loop.
#pragma once

#include <functional>
#include <string>

#include "anki/anki_file.h"
#include "notebook/saved_entry.h"

namespace anki {

inline constexpr const char* kAnkiConnectUrl = "http://127.0.0.1:8765";
inline constexpr int kAnkiConnectVersion = 6;
// Each request's limit, connecting included.
inline constexpr long kAnkiConnectTimeoutMs = 2000;

// Sends one request body, returns the answer's body; throws std::exception when there
// is no answer (nothing listening, time limit, an error status).
using Post = std::function<std::string(const std::string& body)>;

struct AnkiOutcome {
  bool added = false;
  std::string message;  // for the status line
};

AnkiOutcome add_to_anki(const notebook::SavedEntry& entry, const std::string& deck,
                        const Post& post, const GenderName& gender_name = {});

// A field's text as Anki's HTML fields take it: &, < and > escaped.
std::string html_escaped(const std::string& text);

}  // namespace anki
