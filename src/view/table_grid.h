// The table grid: draws a table model (table/table_model.h) as up to kMaxRows x
// kMaxCols read-only text cells in table_frame, the query's occurrences tagged and
// each cell's height fitted to its text at its column's width.
//
// Owns the column widths (kept for the whole run, changed by the sizer bar) and
// the cell registries: every cell in creation order, and the cells of each column.
// Two hooks plug in later features: the sizer bar, rebuilt by every rendering, and
// a per-cell set-up run after the query highlight and before the cell is disabled.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_model.h"
#include "tk/interp.h"
#include "view/grid_limits.h"

namespace view {

// Tk font name of the cells: the window's family (view/ui_font.h), 16, regular.
inline constexpr const char* kCellFont = "czt_cell_font";
inline constexpr int kStartColumnWidth = 20;

class TableGrid {
 public:
  TableGrid(tk::Interp& tk, std::string table_frame);

  void set_sizer_bar_builder(std::function<void()> build_sizer_bar) {
    build_sizer_bar_ = std::move(build_sizer_bar);
  }
  // The hook is given each cell's path, its place in the model (row and column from
  // 0; row 0 and column 0 hold the headers) and what it shows.
  using CellHook =
      std::function<void(const std::string& cell, size_t row, int col, const table::Cell& shown)>;
  void set_cell_hook(CellHook hook) { cell_hook_ = std::move(hook); }

  // Replaces the grid with the cells of `model`. Toolkit failures propagate
  // (tk::Error) and leave the table shown before, registered as it was.
  void render_table(const table::Model& model);

  // Destroys every child of table_frame and empties the registries; the emptied
  // frame takes no room.
  void clear_table_frame();

  const std::string& table_frame() const { return table_frame_; }

  // Widths of the columns in characters.
  const std::array<int, kMaxCols>& column_widths() const { return column_widths_; }
  void set_column_width(int col, int width) { column_widths_.at(col) = width; }
  // Every cell of the current table, row by row; the cells of one column.
  const std::vector<std::string>& cells() const { return cells_; }
  const std::vector<std::string>& column_cells(int col) const { return column_cells_.at(col); }

 private:
  int measured_lines(const std::string& cell, int height);

  tk::Interp& tk_;
  std::string table_frame_;
  std::function<void()> build_sizer_bar_;
  CellHook cell_hook_;
  std::array<int, kMaxCols> column_widths_{kStartColumnWidth, kStartColumnWidth, kStartColumnWidth};
  std::vector<std::string> cells_;
  char name_set_ = 's';  // the shown cells' names begin with it: 'r' and 's' take turns
  std::array<std::vector<std::string>, kMaxCols> column_cells_;
};

// Creates kCellFont if it does not exist yet.
void create_cell_font(tk::Interp& tk);

}  // namespace view
