// Saved entries as Anki notes: each entry's cards as named fields
// (table/card_fields.h), and the text file that Anki 2.1.55 and later import through
// its header lines:
//
//   #separator:tab
//   #html:false
//   #guid column:1
//   #notetype:基本 (裏表反転カード付き)
//   #deck:<deck>
//   <guid>\t<front>\t<back>     one note per distinct form of each entry's table
//
// A note of the file is a card's two faces (table::face_text): the form and how it is
// said (when given) on the front; the base form with the form's places, the gender,
// the model the word follows (table/model_word.h) and the meaning on the back
// ("potoka [ˈpotoka]\tpotok：単数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）／
// 小川"), so that the file goes into any two-field type; Anki's stock reversed type
// makes the card of each direction. The file carries no sound (Anki's text import
// copies no media).
//
// Each note's GUID comes from its key (the form and its entry) alone, the same on
// every machine and in every export: a file imported again updates the notes it
// made instead of adding them twice, and a note that two words of one entry share
// is written once. Text is put on one line by text::one_line (each tab, line break or
// other control character becomes one space). A field holding a quote is quoted with
// its quotes doubled, as Anki reads quoted fields. Pure; no toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "notebook/saved_entry.h"
#include "table/card_fields.h"

namespace anki {

// The note type the file names: Anki's stock type with a card for each direction,
// as Anki names it in Japanese (an English Anki offers its own in the import dialog).
inline constexpr const char* kReversedNoteType = "基本 (裏表反転カード付き)";

// The site's gender words in the learner's language; nothing given, as saved.
using GenderName = std::function<std::string(std::string_view)>;

// What an entry's cards are made with beside the entry itself.
struct CardSources {
  GenderName gender_name = {};
  table::PronunciationOf pronunciation_of = {};  // none given, no pronunciation
  table::SoundFileOf sound_file_of = {};         // none given, no sound
};

std::string anki_text(const std::vector<notebook::SavedEntry>& entries, std::string_view deck,
                      const CardSources& sources = {});

// The same text a piece at a time, for an export too large to hold whole: the
// header lines, then each entry's notes in turn; together they are anki_text() of
// those entries.
class AnkiTextWriter {
 public:
  explicit AnkiTextWriter(std::string_view deck, CardSources sources = {});
  const std::string& header() const { return header_; }
  // The lines of the entry's notes not written for an earlier entry.
  std::string notes(const notebook::SavedEntry& entry);

 private:
  std::string header_;
  CardSources sources_;
  // The hashes the GUIDs are made of (one GUID per hash): 8 bytes a note, where the
  // GUIDs themselves cost over 100 (an export of 100,000 words writes 1.4 million).
  std::unordered_set<std::uint64_t> written_;
};

// The entry's cards, each value one line, not yet quoted: the table as the window
// showed it, with the typed word as the query.
std::vector<table::Card> anki_cards(const notebook::SavedEntry& entry,
                                    const CardSources& sources = {});

// A note's GUID from its key: "czt-" and 16 hexadecimal digits of a 64-bit FNV-1a
// hash of the key's UTF-8 bytes.
std::string note_guid(std::string_view key);

// The entry as a message names it: the word and, when it differs, its base form
// (without hyphenation marks): "potoka（potok）".
std::string entry_name(const notebook::SavedEntry& entry);

}  // namespace anki
