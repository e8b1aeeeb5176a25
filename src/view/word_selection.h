// Word selection in the grid and copying it.
//
// A double-click in a cell marks the word under the pointer (Tk's wordstart and
// wordend) with the tag selecthl, the only mark in the table, and remembers it,
// trimmed, as the current selection; Tk's own text bindings still run afterwards.
// The command kCopyWordCommand (Ctrl+C anywhere in the window, app/window_keys.h)
// copies the current selection to the system clipboard and confirms it in the status
// line for 1200 ms; a later copy's confirmation gets its own 1200 ms.
#pragma once

#include <string>
#include <string_view>

#include "tk/interp.h"
#include "view/table_grid.h"

namespace view {

inline constexpr int kStatusClearMs = 1200;
inline constexpr size_t kStatusPreviewChars = 30;

// The command that copies the current selection (on_ctrl_c).
inline constexpr const char* kCopyWordCommand = "::czt::copy_word";

class WordSelection {
 public:
  // `status_var` names the status line's text variable.
  WordSelection(tk::Interp& tk, TableGrid& grid, std::string status_var);

  // Per-cell set-up, run by the grid after queryhl: selecthl and the double-click.
  void setup_cell(const std::string& cell);
  void on_double_click(int x, int y, const std::string& widget);
  void on_ctrl_c();
  void copy_to_clipboard(std::string_view text);
  // The same copy, its confirmation naming `shown` ("表（8行）") instead of the text.
  void copy_to_clipboard(std::string_view text, std::string_view shown);

  // The last word marked by a double-click, trimmed; "" before the first.
  const std::string& current_selection() const { return current_selection_; }
  // The current selection while its mark shows in the table now drawn; "" once that
  // table is gone (a new one drawn, or the grid emptied) or before the first mark.
  std::string marked_word();

 private:
  tk::Interp& tk_;
  TableGrid& grid_;
  std::string status_var_;
  std::string current_selection_;
  unsigned long confirmation_ = 0;  // the reset of an earlier copy finds it changed
};

}  // namespace view
