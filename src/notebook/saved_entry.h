// What the notebook keeps: saved entries, the words looked up, and one setting.
#pragma once

#include <cstdint>
#include <string>

#include "table/table_rows.h"

namespace notebook {

// Seconds since 1970-01-01 UTC.
using Seconds = std::int64_t;

// One saved word, as the window showed it. An entry is known by its typed word, base
// form and entry id together: saving the same three again updates it.
struct SavedEntry {
  std::int64_t id = 0;    // given by the store; 0 before the first save
  std::string word;       // the typed word, trimmed
  std::string base_form;  // as in the lemma line, without its label
  // The site's id of the entry ("jet_1") when its table was asked for by it (a
  // homonym picked), else empty: it tells apart two entries of one base form.
  std::string entry_id;
  std::string gender;     // the site's gender words, or empty
  std::string form;       // which form the typed word is, or empty
  std::string meaning;    // the meaning line's text, or empty
  table::TableRows rows;  // the table as the page gave it, text untouched
  Seconds saved_at = 0;
};

// A saved entry without its table: a line of the notebook's list, with how often its
// entry was looked up (0: never, or not since the history was cleared).
struct SavedLine {
  std::int64_t id = 0;
  std::string word;
  std::string base_form;
  std::string meaning;
  Seconds saved_at = 0;
  std::string entry_id = {};
  std::int64_t lookups = 0;
};

// One lookup that showed a table.
struct HistoryEntry {
  std::string word;
  std::string base_form;
  Seconds looked_up_at = 0;
  std::string entry_id = {};
};

// How often an entry was looked up, whatever form was typed: the entry is its base
// form (the typed word when the page named none) and its entry id. `word` is the
// word typed at the last lookup.
struct LookupCount {
  std::string word;
  std::string base_form;
  std::string entry_id;
  std::int64_t count = 0;
  Seconds last_looked_up_at = 0;
  std::int64_t sequence = 0;  // the higher, the later the entry was last looked up
};

}  // namespace notebook
