// The table grid: up to MAX_ROWS x MAX_COLS read-only text cells in table_frame,
// their texts normalised and glossed, heights fitted, the query word highlighted.
//
// Owns COL_WIDTHS (kept for the whole run) and the cell registries CELL_WIDGETS
// and COL_WIDGETS. Two hooks plug in later features: the sizer bar, rebuilt by
// every rendering, and a per-cell set-up run after the query highlight and before
// the cell is disabled.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tk/interp.h"
#include "view/cell_text_rules.h"

namespace view {

// Tk font name of the cells: Arial 16, regular.
inline constexpr const char* CELL_FONT = "czt_cell_font";
inline constexpr int START_COL_WIDTH = 20;

using Rows = std::vector<std::vector<std::string>>;

class TableGrid {
 public:
  // `original_query_word` is read at every rendering; it outlives the grid.
  TableGrid(tk::Interp& tk, std::string table_frame, const std::string& original_query_word);

  void set_sizer_bar_builder(std::function<void()> build_sizer_bar) { build_sizer_bar_ = std::move(build_sizer_bar); }
  void set_cell_hook(std::function<void(const std::string& cell)> hook) { cell_hook_ = std::move(hook); }

  // Replaces the grid with the first MAX_ROWS rows, each padded or cut to MAX_COLS.
  // Toolkit failures propagate (tk::Error); cells built so far stay registered.
  void render_table(const Rows& rows, std::string_view query_word);

  // Destroys every child of table_frame and empties the registries.
  void clear_table_frame();

  const std::string& table_frame() const { return table_frame_; }

  std::array<int, MAX_COLS> COL_WIDTHS{START_COL_WIDTH, START_COL_WIDTH, START_COL_WIDTH};
  std::vector<std::string> CELL_WIDGETS;
  std::array<std::vector<std::string>, MAX_COLS> COL_WIDGETS;

 private:
  void fit_height(const std::string& cell, const std::string& display_text, int col);

  tk::Interp& tk_;
  std::string table_frame_;
  const std::string& original_query_word_;
  std::function<void()> build_sizer_bar_;
  std::function<void(const std::string&)> cell_hook_;
};

// Creates CELL_FONT if it does not exist yet.
void create_cell_font(tk::Interp& tk);

}  // namespace view
