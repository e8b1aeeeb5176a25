// Saved entries as Anki notes: the cards of each entry's table, and the text file
// that Anki 2.1.54 and later import through its header lines:
//
//   #separator:tab
//   #html:false
//   #deck:<deck>
//   #notetype:Basic (and reversed card)
//   <form>\t<back>           one note per distinct form of each entry's table
//
// A note is one flashcard (table::flashcards): the form on the front; the base form
// with the form's places, the gender, the model the word follows (table/model_word.h)
// and the meaning on the back ("potoka\tpotok：単数 ２格・生格／男性名詞・不活動体／
// 型：hrad（硬変化）／小川"). The reversed note type makes the card
// of each direction. The same note from two entries (two words of one table) is
// written once. Text is put on one line by text::one_line (each tab, line break or
// other control character becomes one space). A field holding a quote, or a front
// starting with "#", is quoted with its quotes doubled, as Anki reads quoted fields.
// Pure; no toolkit.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "notebook/saved_entry.h"
#include "table/table_export.h"

namespace anki {

// The note type the file names: Anki's stock type with a card for each direction
// (its English name; where Anki has another, its import dialog offers the choice).
inline constexpr const char* kReversedNoteType = "Basic (and reversed card)";

// The site's gender words in the learner's language; nothing given, as saved.
using GenderName = std::function<std::string(std::string_view)>;

std::string anki_text(const std::vector<notebook::SavedEntry>& entries, std::string_view deck,
                      const GenderName& gender_name = {});

// The same text a piece at a time, for an export too large to hold whole: the
// header lines, then each entry's notes in turn; together they are anki_text() of
// those entries.
class AnkiTextWriter {
 public:
  explicit AnkiTextWriter(std::string_view deck, GenderName gender_name = {});
  const std::string& header() const { return header_; }
  // The lines of the entry's notes not written for an earlier entry.
  std::string notes(const notebook::SavedEntry& entry);

 private:
  std::string header_;
  GenderName gender_name_;
  std::set<std::pair<std::string, std::string>> written_;
};

// The entry's cards, each field one line, not yet quoted: the table as the window
// showed it, with the typed word as the query.
std::vector<table::Flashcard> anki_cards(const notebook::SavedEntry& entry,
                                         const GenderName& gender_name = {});

// The entry as a message names it: the word and, when it differs, its base form
// (without hyphenation marks): "potoka（potok）".
std::string entry_name(const notebook::SavedEntry& entry);

}  // namespace anki
