// Adding a saved or shown entry to a running Anki through its AnkiConnect add-on:
// JSON requests carrying the API version of the settings (anki/anki_settings.h).
//
// An entry becomes one note per distinct form of its table (anki_cards), each
// carded in both directions. The conversation, each step one request:
//   version          the add-on answers at all, and speaks the settings' version or
//                    later (an integer: a fraction, a negative or a huge number is no
//                    AnkiConnect answer);
//   modelNames       the note types, named in Anki's interface language;
//   modelFieldNames  for each type in turn, up to the settings' cap; cloze types are
//   modelTemplates   passed over. A type with exactly two fields (the first takes the
//                    front, the second the back) and two card templates is a reversed
//                    type, and taken at once; without one, the first two-field type
//                    is taken and each note is sent once more with its fields
//                    swapped. No stock name ("Basic", "Front", "Back") is assumed;
//   createDeck       the deck, if it is missing (an existing one is kept);
//   canAddNotes      which notes would not be duplicates;
//   addNotes         those notes, with the settings' tag.
// The whole conversation has the settings' deadline; each request gets the time left
// of it, at most the per-request limit. Every answer is checked for its type before
// it is read, and an answer of the wrong shape ends the conversation.
//
// The outcome is a kind and its data; the app says it in words. Pure over `Post`,
// which carries one request and gives the answer's body (or throws); it blocks, so
// the window runs the conversation off its event loop.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "anki/anki_file.h"
#include "anki/anki_settings.h"
#include "notebook/saved_entry.h"

namespace anki {

// Sends one request body within `timeout_ms`, returns the answer's body; throws
// std::exception when there is no answer (nothing listening, the time limit, an
// error status).
using Post = std::function<std::string(const std::string& body, long timeout_ms)>;

enum class AnkiResult {
  kAdded,           // `added` notes added; `already` more were in Anki
  kAlreadyThere,    // every note is in Anki (or the add-on refused them as duplicates)
  kNoForms,         // the entry's table has no form to make a note of
  kNoAnswer,        // no answer: nothing listens, an error status, a request's limit
  kTooSlow,         // the conversation's deadline passed
  kNotAnkiConnect,  // an answer that is no AnkiConnect answer
  kNoResult,        // an answer without "result", as add-ons before version 6 gave
  kVersionTooOld,   // the add-on speaks `version`, older than the settings ask
  kRefused,         // the add-on's own error, `peer_error`
  kNoTwoFieldType,  // no note type with two fields among those examined
};

struct AnkiOutcome {
  AnkiResult result = AnkiResult::kNoAnswer;
  std::string name;  // the entry as a message names it (entry_name), not yet cut
  std::string deck;  // the deck asked for
  size_t added = 0;
  size_t already = 0;
  int version = 0;
  std::string peer_error;  // the add-on's text as it came, not yet cut

  bool was_added() const { return result == AnkiResult::kAdded; }
};

AnkiOutcome add_to_anki(const notebook::SavedEntry& entry, const AnkiSettings& settings,
                        const Post& post, const GenderName& gender_name = {});

// A field's text as Anki's HTML fields take it: &, < and > escaped.
std::string html_escaped(const std::string& text);

}  // namespace anki
