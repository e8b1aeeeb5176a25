// The display model: what the grid shows for a table, built in one pass from the
// table's rows and the query word, before any widget is made. Pure; no toolkit.
//
// Per cell: the display text (space-normalised, glossed, cut at kMaxCellChars), the
// query word's whole-word occurrences in it (highlight_ranges), and what the height
// rule needs beyond the column width (the two-line masculine transgressive header).
// The first kMaxRows rows are shown, each padded or cut to kMaxCols cells. The grid
// only draws the model; the benchmarks and fuzz targets build the same one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/grammar_terms.h"
#include "reader/table_rows.h"
#include "view/cell_text_rules.h"

namespace view {

struct DisplayCell {
  std::string text;
  // The grammar terms glossed in the text, in the order they stand there (gloss_terms;
  // one cut off a very long cell's end included): what a header names, read without
  // going back to the text.
  std::vector<const grammar::Term*> terms;
  std::vector<std::pair<TextIndex, TextIndex>> highlights;  // ascending, not overlapping
  bool two_line_header = false;  // shown two lines high whatever its text
};

using DisplayRow = std::array<DisplayCell, kMaxCols>;

// The cells of `rows` as shown, with `query_word` (as typed; prepared here)
// highlighted. No rows give no cells.
std::vector<DisplayRow> build_display_model(const reader::TableRows& rows,
                                            std::string_view query_word);

}  // namespace view
