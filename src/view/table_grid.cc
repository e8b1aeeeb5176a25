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
  if (model.empty()) {
    clear_table_frame();
    if (build_sizer_bar_) build_sizer_bar_();
    return;
  }
  // The new cells are made, set up and laid out in a frame that is never shown, at
  // the height their text is estimated to take, and measured there; only then do
  // they replace the old cells, in one step, so that the window lays out and draws
  // the new table once. (A layout per cell costs a pass over every cell placed so
  // far, and every change to a cell already drawn, its height above all, draws the
  // table again: where drawing is dear, on Windows, a table took 0.4 s.) The cells'
  // names alternate between two sets, so that the old ones can stay until the new
  // ones are ready, and Tk's permanent table of path names stays bounded.
  const std::string staging = table_frame_ + ".staging";
  if (tk_.call({"winfo", "exists", staging}) == "1") tk_.call({"destroy", staging});
  tk_.call({"frame", staging});
  const char names = name_set_ == 'r' ? 's' : 'r';
  struct NewCell {
    std::string path;
    int row, col;
    int height;         // the estimate it was made with
    bool fixed_height;  // a two-line header: never measured
  };
  std::vector<NewCell> made;
  for (size_t i = 0; i < model.size(); ++i) {
    for (int j = 0; j < kMaxCols; ++j) {
      const table::Cell& shown = model[i][static_cast<size_t>(j)];
      const int row = static_cast<int>(i);
      std::string cell = table_frame_ + "." + names + std::to_string(i) + "c" + std::to_string(j);
      // Left by a rendering that failed half-way: the table shown has the other names.
      if (tk_.call({"winfo", "exists", cell}) == "1") tk_.call({"destroy", cell});
      const int height =
          shown.two_line_header
              ? 2
              : std::clamp(table::estimate_lines(shown.text, column_widths_[j]), 1, kMaxCellLines);
      tk_.call({"text", cell, "-font", kCellFont, "-borderwidth", 1, "-relief", "ridge", "-wrap",
                "word", "-width", column_widths_[j], "-height", height});
      // An unmapped window that does not exist yet would hear of its size only once
      // shown: made to exist, its text is laid out at the size the staging grid gives.
      tk_.call({"winfo", "id", cell});
      // The text goes in with the query's occurrences already tagged queryhl; the tag
      // gets its colour before any other tag exists on the cell.
      tk_.call(insert_words(cell, shown.text, shown.highlights));
      tk_.call({cell, "tag", "configure", "queryhl", "-background", "gold"});
      if (cell_hook_) cell_hook_(cell, i, j, shown);
      tk_.call({cell, "configure", "-state", "disabled"});
      tk_.call({"grid", cell, "-in", staging, "-row", row, "-column", j, "-sticky", "nsew", "-padx",
                0, "-pady", 0});
      made.push_back({std::move(cell), row, j, height, shown.two_line_header});
    }
  }
  tk_.update_idletasks();  // lays the staging grid out; nothing in it is shown
  for (const NewCell& c : made) {
    if (c.fixed_height) continue;
    const int lines = std::min(measured_lines(c.path, c.height), kMaxCellLines);
    if (lines != c.height) tk_.call({c.path, "configure", "-height", lines});
  }

  // The old table goes and the new one takes its place, with nothing drawn between.
  for (const std::string& child : tk_.call_list({"winfo", "children", table_frame_})) {
    const bool is_new = std::any_of(made.begin(), made.end(),
                                    [&child](const NewCell& c) { return c.path == child; });
    if (child != staging && !is_new) tk_.call({"destroy", child});
  }
  if (build_sizer_bar_) build_sizer_bar_();
  cells_.clear();
  for (auto& column : column_cells_) column.clear();
  for (const NewCell& c : made) {
    tk_.call({"grid", c.path, "-in", table_frame_, "-row", c.row, "-column", c.col, "-sticky",
              "nsew", "-padx", 0, "-pady", 0});
    cells_.push_back(c.path);
    column_cells_[static_cast<size_t>(c.col)].push_back(c.path);
  }
  name_set_ = names;
  tk_.call({"destroy", staging});
  for (int j = 0; j < kMaxCols; ++j)
    tk_.call({"grid", "columnconfigure", table_frame_, j, "-weight", 0});
}

// The display lines of a laid-out cell `height` lines high: where its last line is
// within them, from the two lines' places (cheap: those lines are laid out already);
// else counted over the whole text, which lays all of it out.
int TableGrid::measured_lines(const std::string& cell, int height) {
  try {
    const auto first = tk_.call_list({cell, "dlineinfo", "1.0"});
    const auto last = tk_.call_list({cell, "dlineinfo", "end-1c"});
    if (first.size() == 5 && last.size() == 5) {
      const int y0 = std::stoi(first[1]);
      const int h0 = std::max(1, std::stoi(first[3]));
      const int y1 = std::stoi(last[1]);
      return 1 + (y1 - y0) / h0;
    }
    return std::max(1, std::stoi(tk_.call({cell, "count", "-displaylines", "1.0", "end"})));
  } catch (...) {
    // Deliberately ignored: a cell whose lines cannot be measured keeps its estimate.
    return height;
  }
}

}  // namespace view
