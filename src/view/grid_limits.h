// How much of a table the window draws: at most kMaxRows rows of the table's
// kMaxCols columns, each cell cut at kMaxCellChars characters and kMaxCellLines lines
// tall. The grid, the sizer
// bar and the window's copies all follow these limits; a saved table keeps every row
// the page gave, and the cards have limits of their own (table/table_export.h).
#pragma once

#include <cstddef>

#include "table/cell_text_rules.h"
#include "table/table_model.h"

namespace view {

inline constexpr int kMaxCols = table::kColumns;
inline constexpr int kMaxRows = 10;

// Most characters of one cell shown. Real cells hold a few dozen; the text widget
// lays out a long line in time that grows with its square, so a page with a
// megabyte in one cell would freeze the window for minutes.
inline constexpr size_t kMaxCellChars = 10000;

// Most lines a cell is made tall. Real cells take one to three; a cell of thousands
// of characters would make the table taller than X can place windows (32767
// pixels), even scrolled, at the largest zoom on a display of double density.
inline constexpr int kMaxCellLines = 24;

inline constexpr table::ModelLimits kGridLimits{kMaxRows, kMaxCellChars};

}  // namespace view
