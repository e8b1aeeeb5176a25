// Adding saved or shown entries to a running Anki through its AnkiConnect add-on:
// JSON requests carrying the API version of the settings (anki/anki_settings.h).
//
// Each entry becomes one note per distinct form of its table (anki_cards) in the
// program's own note type (anki/note_type.h), its fields by name. The key field
// comes first, and Anki's duplicate check reads the first field: the same form of
// the same entry is found as a duplicate and left alone, while a form that two
// entries share ("ženu" of žena and of hnát) makes two notes. The conversation, each
// step one request:
//   version          the add-on answers at all, and speaks the settings' version or
//                    later (an integer: a fraction, a negative or a huge number is no
//                    AnkiConnect answer);
//   modelNames       whether the note type is there;
//   createModel      made when it is missing, with every field;
//   modelFieldNames  else its fields (note_type.h's plan): a type of an earlier
//   modelFieldAdd    version gets each field it lacks; a type whose fields the
//                    learner renamed or removed is left alone, and nothing is sent;
//   deckNames        whether the deck is there;
//   createDeck       made when it is missing;
//   canAddNotesWithErrorDetail
//                    which notes are new, which Anki has (a duplicate), and which it
//                    refuses, with its reason;
//   storeMediaFile   the sound of each new note's form, when sounds are given, once
//                    for a form that several notes share; a sound that cannot be made
//                    or stored leaves its note without one, and so does one whose turn
//                    comes with no more than two requests' limits left of the
//                    deadline (the notes still go);
//   addNotes         the new notes, with the settings' tag.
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
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "anki/anki_file.h"
#include "anki/anki_settings.h"
#include "notebook/saved_entry.h"
#include "table/card_fields.h"

namespace anki {

// Sends one request body within `timeout_ms`, returns the answer's body; throws
// std::exception when there is no answer (nothing listening, the time limit, an
// error status).
using Post = std::function<std::string(const std::string& body, long timeout_ms)>;

// The WAV file of a form's sound, stored under the name CardSources::sound_file_of
// gives it; nothing when it cannot be made. Asked only for new notes' forms.
using SoundWav = std::function<std::optional<std::string>(std::string_view form)>;

// What the notes are made with beside the entries.
struct NoteSources {
  CardSources cards;   // the gender's names, the pronunciation, the sounds' file names
  SoundWav sound_wav;  // none given, the notes go without sound
  // The note type's fields (tests: a later version's table).
  std::span<const table::CardField> fields = table::card_fields();
};

enum class AnkiResult {
  kAdded,           // `added` notes new; `already` were in Anki; `refused` it refused
  kAlreadyThere,    // every note is in Anki (or the add-on refused them as duplicates)
  kNoForms,         // the entries' tables have no form to make a note of
  kNoAnswer,        // no answer: nothing listens, an error status, a request's limit
  kTooSlow,         // the conversation's deadline passed
  kNotAnkiConnect,  // an answer that is no AnkiConnect answer
  kNoResult,        // an answer without "result", as add-ons before version 6 gave
  kVersionTooOld,   // the add-on speaks `version`, older than the settings ask
  kRefused,         // the add-on's own error, `peer_error`; or it refused every new note
  kTypeChanged,     // the note type's fields were changed in Anki: nothing was sent
};

struct AnkiOutcome {
  AnkiResult result = AnkiResult::kNoAnswer;
  std::string name;        // the first entry as a message names it (entry_name), not yet cut
  size_t entries = 0;      // how many entries were sent
  std::string deck;        // the deck asked for
  std::string note_type;   // the note type asked for
  bool type_made = false;  // the note type was made in this conversation
  size_t added = 0;
  size_t already = 0;
  size_t refused = 0;  // new notes Anki would not take (not as duplicates)
  int version = 0;
  std::string peer_error;  // the add-on's text as it came (the first refusal's), not yet cut

  bool was_added() const { return result == AnkiResult::kAdded; }
};

AnkiOutcome add_to_anki(const std::vector<notebook::SavedEntry>& entries,
                        const AnkiSettings& settings, const Post& post,
                        const NoteSources& sources = {});

// A field's text as Anki's HTML fields take it: &, < and > escaped.
std::string html_escaped(const std::string& text);

}  // namespace anki
