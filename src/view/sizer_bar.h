// The column sizer bar: one grip per column in sizer_frame; dragging grip j with
// the left button changes the grid's width of column j and the width of its cells.
//
// Each motion event adds the whole rounded displacement from the press point
// (measured in thirds of an "M" of kCellFont) to the current width, clamped to
// 10 .. max_chars_cap(). Heights are not refitted; the next table is drawn with
// the new widths.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tk/interp.h"
#include "view/table_grid.h"

namespace view {

struct DragState {
  bool active = false;
  std::optional<int> col;
  int start_x = 0;  // pointer x in root-window pixels at the press
};

class SizerBar {
 public:
  SizerBar(tk::Interp& tk, std::string sizer_frame, TableGrid& grid);

  // Empties sizer_frame and creates kMaxCols fresh grips with their bindings.
  void build_sizer_bar();
  // Run for each new grip after its bindings are made (its tooltip).
  void set_grip_hook(std::function<void(const std::string& grip)> hook) {
    grip_hook_ = std::move(hook);
  }

  void on_sizer_press(int x_root, int col);
  void on_sizer_motion(int x_root, int col);
  void on_sizer_release(int x_root, int col);

  // Pixel width of "M" in kCellFont, at least 1; 10 when it cannot be measured.
  int char_px_width();
  // Largest width a drag may set, 20..120; 60 when it cannot be measured.
  int max_chars_cap();

  const DragState& drag_state() const { return drag_state_; }

 private:
  tk::Interp& tk_;
  std::string sizer_frame_;
  TableGrid& grid_;
  DragState drag_state_;
  std::function<void(const std::string&)> grip_hook_;
};

}  // namespace view
