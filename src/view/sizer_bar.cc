#include "view/sizer_bar.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "view/sizer_rules.h"

namespace view {
namespace {

int event_int(const std::vector<std::string>& args, size_t i) {
  return i < args.size() ? std::stoi(args[i]) : 0;
}

}  // namespace

SizerBar::SizerBar(tk::Interp& tk, std::string sizer_frame, TableGrid& grid)
    : tk_(tk), sizer_frame_(std::move(sizer_frame)), grid_(grid) {
  // Handlers get the column bound into the binding and the pointer's root x.
  tk_.define("::czt::sizer_press",
             [this](const auto& a) { on_sizer_press(event_int(a, 1), event_int(a, 0)); });
  tk_.define("::czt::sizer_motion",
             [this](const auto& a) { on_sizer_motion(event_int(a, 1), event_int(a, 0)); });
  tk_.define("::czt::sizer_release",
             [this](const auto& a) { on_sizer_release(event_int(a, 1), event_int(a, 0)); });
}

void SizerBar::build_sizer_bar() {
  for (const std::string& child : tk_.call_list({"winfo", "children", sizer_frame_}))
    tk_.call({"destroy", child});
  for (int j = 0; j < kMaxCols; ++j) {
    // The old grips are destroyed above, so the names are free again. Reusing them
    // keeps Tk's permanent table of path names from growing with every table.
    std::string grip = sizer_frame_ + ".grip" + std::to_string(j);
    tk_.call({"label", grip, "-text", " ", "-background", "#dddddd", "-height", 1, "-borderwidth",
              1, "-relief", "ridge", "-cursor", "sb_h_double_arrow"});
    tk_.call({"pack", grip, "-side", "left", "-fill", "x", "-expand", 1, "-padx", 1});
    const std::string col = std::to_string(j);
    tk_.call({"bind", grip, "<Button-1>", "::czt::sizer_press " + col + " %X"});
    tk_.call({"bind", grip, "<B1-Motion>", "::czt::sizer_motion " + col + " %X"});
    tk_.call({"bind", grip, "<ButtonRelease-1>", "::czt::sizer_release " + col + " %X"});
    if (grip_hook_) grip_hook_(grip);
  }
}

namespace {

// The column comes from the binding's command words: anything but a grid column is
// ignored rather than used as an index.
bool is_column(int col) { return col >= 0 && col < kMaxCols; }

}  // namespace

void SizerBar::on_sizer_press(int x_root, int col) {
  if (!is_column(col)) return;
  drag_state_.active = true;
  drag_state_.col = col;
  drag_state_.start_x = x_root;
}

void SizerBar::on_sizer_motion(int x_root, int col) {
  if (!is_column(col) || !drag_state_.active || drag_state_.col != col) return;
  int dx = x_root - drag_state_.start_x;
  int delta = sizer_delta(dx, char_px_width());
  int base = grid_.column_widths()[col];
  int width = clamp_col_width(base, delta, max_chars_cap());
  if (width == grid_.column_widths()[col]) return;
  grid_.set_column_width(col, width);
  for (const std::string& cell : grid_.column_cells(col)) {
    // A cell that refuses is skipped; the others still get the width.
    tk_.try_call({cell, "configure", "-state", "normal"});
    tk_.try_call({cell, "configure", "-width", width});
    tk_.try_call({cell, "configure", "-state", "disabled"});
  }
}

void SizerBar::on_sizer_release(int, int) {
  drag_state_.active = false;
  drag_state_.col.reset();
}

int SizerBar::char_px_width() {
  try {
    return std::max(1, std::stoi(tk_.call({"font", "measure", kCellFont, "M"})));
  } catch (...) {
    // Deliberately ignored: without a measurement the width of "M" is taken as 10 px.
    return 10;
  }
}

int SizerBar::max_chars_cap() {
  try {
    static const std::string sample = width_sample();
    int px = std::stoi(tk_.call({"font", "measure", kCellFont, sample}));
    return max_chars_cap_from(px, char_px_width());
  } catch (...) {
    // Deliberately ignored: without a measurement the width cap is 60 characters.
    return 60;
  }
}

}  // namespace view
