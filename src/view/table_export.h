// The shown table as text for other programs, built from the display model (what
// the grid shows). Pure; no toolkit.
//
//   table_as_tsv     every shown row, its kMaxCols cells as shown (glossed headers)
//                    joined by tabs, one line each
//   flashcard_lines  one line per form: the form, a tab, then "base form: place"
//                    ("potoka\tpotok: 単数 ２格・生格"), then the word's meaning when
//                    there is one; empty cells and headers skipped
//
// Every line ends in "\n". A tab or line break inside a cell (VT, FF, NEL, LS and
// PS included) becomes a space, so that a cell never splits a line or a column. A
// field that a spreadsheet would take for a formula (one beginning with "=", "+",
// "-" or "@") begins with an apostrophe, in both copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "view/display_model.h"

namespace view {

std::string table_as_tsv(const std::vector<DisplayRow>& model);

// `base_form` as the lemma line shows it; its hyphenation marks ("-") are left
// out. Without a base form the line holds the place alone. A `meaning` that is not
// empty follows as a third field on every line.
std::string flashcard_lines(const std::vector<DisplayRow>& model, std::string_view base_form,
                            std::string_view meaning = {});

// How many lines the text holds.
size_t line_count(std::string_view lines);

}  // namespace view
