// What the notebook keeps: saved entries, the words looked up, and one setting.
#pragma once

#include <cstdint>
#include <string>

#include "table/table_rows.h"

namespace notebook {

// Seconds since 1970-01-01 UTC.
using Seconds = std::int64_t;

// One saved word, as the window showed it. An entry is known by its typed word and
// base form together: saving the same pair again updates it.
struct SavedEntry {
  std::int64_t id = 0;    // given by the store; 0 before the first save
  std::string word;       // the typed word, trimmed
  std::string base_form;  // as in the lemma line, without its label
  std::string gender;     // the site's gender words, or empty
  std::string form;       // which form the typed word is, or empty
  std::string meaning;    // the meaning line's text, or empty
  table::TableRows rows;  // the table as the page gave it, text untouched
  Seconds saved_at = 0;
};

// A saved entry without its table: a line of the notebook's list.
struct SavedLine {
  std::int64_t id = 0;
  std::string word;
  std::string base_form;
  std::string meaning;
  Seconds saved_at = 0;
};

// One lookup that showed a table.
struct HistoryEntry {
  std::string word;
  std::string base_form;
  Seconds looked_up_at = 0;
};

}  // namespace notebook
