#include "view/table_grid.h"

#include <algorithm>

#include "text/utf8.h"
#include "view/ui_font.h"

namespace view {
namespace {

// Byte offsets in `text` of ascending Tk-style indices (line from 1, column in code
// points), found in one pass.
std::vector<size_t> byte_offsets(std::string_view text,
                                 const std::vector<table::TextIndex>& indices) {
  std::vector<size_t> out;
  out.reserve(indices.size());
  auto next = indices.begin();
  int line = 1, column = 0;
  text::for_each_code_point(text, [&](UChar32 c, size_t begin, size_t) {
    for (; next != indices.end() &&
           (line > next->line || (line == next->line && column >= next->column));
         ++next)
      out.push_back(begin);
    if (next == indices.end()) return false;
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
    return true;
  });
  out.resize(indices.size(), text.size());  // indices at or past the end
  return out;
}

// The words of "$cell insert 1.0 chars tags chars tags ...": the display text cut at
// the query's occurrences, each occurrence carrying the tag queryhl. Tagging while
// inserting costs one pass over the text, where a "tag add" per occurrence costs a
// walk along the line each: seconds for a cell of a megabyte.
std::vector<tk::Arg> insert_words(
    const std::string& cell, const std::string& text,
    const std::vector<std::pair<table::TextIndex, table::TextIndex>>& ranges) {
  std::vector<tk::Arg> words{cell, "insert", "1.0"};
  std::vector<table::TextIndex> indices;
  indices.reserve(ranges.size() * 2);
  for (const auto& [from, to] : ranges) {
    indices.push_back(from);
    indices.push_back(to);
  }
  std::vector<size_t> at = byte_offsets(text, indices);
  std::string_view all(text);
  size_t done = 0;
  for (size_t k = 0; k + 1 < at.size(); k += 2) {
    if (at[k] > done) {
      words.emplace_back(all.substr(done, at[k] - done));
      words.emplace_back("");
    }
    words.emplace_back(all.substr(at[k], at[k + 1] - at[k]));
    words.emplace_back("queryhl");
    done = at[k + 1];
  }
  if (done < all.size() || words.size() == 3) words.emplace_back(all.substr(done));
  return words;
}

}  // namespace

void create_cell_font(tk::Interp& tk) {
  auto names = tk.call_list({"font", "names"});
  for (const auto& n : names)
    if (n == kCellFont) return;
  tk.call({"font", "create", kCellFont, "-family", ui_font_family(tk), "-size", 16, "-weight",
           "normal"});
  // A text widget is made with its default font (TkFixedFont) before -font replaces
  // it, and every rendering destroys all cells before making new ones: without these
  // holds each cell would pay a fontconfig match for TkFixedFont, and each rendering
  // one more for the cell font.
  tk.hold_font(kCellFont);
  tk.hold_font("TkFixedFont");
}

TableGrid::TableGrid(tk::Interp& tk, std::string table_frame)
    : tk_(tk), table_frame_(std::move(table_frame)) {}

void TableGrid::clear_table_frame() {
  for (const std::string& child : tk_.call_list({"winfo", "children", table_frame_}))
    tk_.call({"destroy", child});
  // Tk keeps a grid master's requested size when its last slave goes: without a new
  // request the emptied area would keep the old table's height, and what is shown
  // below it (the candidates) would stand that far down.
  tk_.call({table_frame_, "configure", "-width", 1, "-height", 1});
  cells_.clear();
  for (auto& column : column_cells_) column.clear();
}

void TableGrid::render_table(const table::Model& model) {
  clear_table_frame();
  if (build_sizer_bar_) build_sizer_bar_();
  if (model.empty()) return;

  // Every cell is made and placed first and the toolkit lays them all out once:
  // the heights are read from that one layout. (A layout per cell costs a pass over
  // every cell placed so far; where drawing is dear, on Windows, a table took 0.4 s.)
  // A cell starts kMaxCellLines high, so that its last line up to that many is laid
  // out where dlineinfo can see it.
  std::vector<const table::Cell*> shown_cells;
  for (size_t i = 0; i < model.size(); ++i) {
    for (int j = 0; j < kMaxCols; ++j) {
      const table::Cell& shown = model[i][static_cast<size_t>(j)];
      // Named by position: the old cells are gone, and reused names keep Tk's
      // permanent table of path names from growing with every table.
      std::string cell = table_frame_ + ".r" + std::to_string(i) + "c" + std::to_string(j);
      tk_.call({"text", cell, "-font", kCellFont, "-borderwidth", 1, "-relief", "ridge", "-wrap",
                "word", "-width", column_widths_[j], "-height", kMaxCellLines});
      cells_.push_back(cell);
      column_cells_[j].push_back(cell);
      shown_cells.push_back(&shown);
      // The text goes in with the query's occurrences already tagged queryhl; the tag
      // gets its colour below, before any other tag exists on the cell.
      tk_.call(insert_words(cell, shown.text, shown.highlights));
      tk_.call({"grid", cell, "-row", static_cast<int>(i), "-column", j, "-sticky", "nsew", "-padx",
                0, "-pady", 0});
    }
  }
  tk_.update_idletasks();
  for (size_t k = 0; k < cells_.size(); ++k) {
    const std::string& cell = cells_[k];
    const size_t row = k / kMaxCols;
    const int col = static_cast<int>(k % kMaxCols);
    fit_height(cell, *shown_cells[k], col);
    tk_.call({cell, "tag", "configure", "queryhl", "-background", "gold"});
    if (cell_hook_) cell_hook_(cell, row, col, *shown_cells[k]);
    tk_.call({cell, "configure", "-state", "disabled"});
  }
  for (int j = 0; j < kMaxCols; ++j)
    tk_.call({"grid", "columnconfigure", table_frame_, j, "-weight", 0});
}

void TableGrid::fit_height(const std::string& cell, const table::Cell& shown, int col) {
  if (shown.two_line_header) {
    tk_.call({cell, "configure", "-height", 2});
    return;
  }
  const int estimate =
      std::min(table::estimate_lines(shown.text, column_widths_[col]), kMaxCellLines);
  try {
    auto first = tk_.call_list({cell, "dlineinfo", "1.0"});
    auto last = tk_.call_list({cell, "dlineinfo", "end-1c"});
    int lines = estimate;
    if (first.size() == 5 && last.size() == 5) {
      int y0 = std::stoi(first[1]);
      int h0 = std::max(1, std::stoi(first[3]));
      int y1 = std::stoi(last[1]);
      lines = 1 + (y1 - y0) / h0;
    }
    tk_.call({cell, "configure", "-height", std::min(lines, kMaxCellLines)});
  } catch (...) {
    // Deliberately ignored: a cell whose lines cannot be measured takes the estimate.
    tk_.call({cell, "configure", "-height", estimate});
  }
}

}  // namespace view
