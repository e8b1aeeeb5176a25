// The table model: a table's cells as the program shows, copies and exports them,
// built in one pass from the table's rows and the query word. Pure; no toolkit.
//
// Per cell: the text (space-normalised, glossed, cut at the limits' length), the
// grammar terms glossed in it, the query word's whole-word occurrences
// (highlight_ranges), and what the height rule needs beyond the column width (the
// two-line masculine transgressive header). The first rows within the limits are
// kept, each padded or cut to kColumns cells. Whoever builds a model says how much
// of a table it holds: the grid its display limits (view/grid_limits.h), the cards
// theirs (table_export.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/grammar_terms.h"
#include "table/cell_text_rules.h"
#include "table/table_rows.h"

namespace table {

struct Cell {
  std::string text;
  // The grammar terms glossed in the text, in the order they stand there (gloss_terms;
  // one cut off a very long cell's end included): what a header names, read without
  // going back to the text.
  std::vector<const grammar::Term*> terms;
  std::vector<std::pair<TextIndex, TextIndex>> highlights;  // ascending, not overlapping
  bool two_line_header = false;  // shown two lines high whatever its text
};

using Row = std::array<Cell, kColumns>;
using Model = std::vector<Row>;

// How much of a table a model holds.
struct ModelLimits {
  size_t max_rows;
  size_t max_cell_chars;  // a longer cell is cut and ends in "…"
};

// The cells of `rows` within `limits`, with `query_word` (as typed; prepared here)
// highlighted. No rows give no cells.
Model build_model(const TableRows& rows, std::string_view query_word, const ModelLimits& limits);

}  // namespace table
