// What kind of word a table is of, read from the table itself: a table of persons is a
// verb's; a table of cases is a noun's when the page names the word's gender, an
// adjective's when its singular runs as an adjective's does, in the table of any
// gender (mladý, mladého; jarní, jarního; otcův, otcova; matčin, matčina; mladá,
// mladé; mladé, mladého; jarní, jarní, jarní in the feminine); any other table of
// cases is a pronoun's, a numeral's, or a noun's whose page names no gender. Pure; no
// toolkit.
//
// The meaning line asks it which part of speech a dictionary word must have; the
// model word asks it which models to try.
#pragma once

#include <string>

#include "table/table_model.h"

namespace table {

enum class WordClass {
  kUnknown,        // no case or person heads a row
  kNoun,           // cases, and the page names a gender
  kAdjective,      // cases, declined as an adjective
  kOtherDeclined,  // cases, neither of the above
  kVerb,           // persons
};

WordClass word_class(const Model& model, bool has_gender);

// The first form a cell holds: its text up to the first comma, slash or space
// ("mladý, mladej" -> "mladý"); "" for an empty cell.
std::string first_form(const Cell& cell);

// The cell in the row that `row_term` heads (a grammar term as written, "2. pád") and
// the column that `column_term` heads ("jednotné číslo"); null when the table has none.
const Cell* cell_at(const Model& model, std::string_view row_term, std::string_view column_term);

}  // namespace table
