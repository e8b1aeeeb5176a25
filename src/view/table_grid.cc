#include "view/table_grid.h"

namespace view {
namespace {

bool has_astral(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0xF0) return true;
  return false;
}

// Tk counts a character outside the BMP as two columns (Tcl strings are UTF-16
// inside), while the highlight rules count code points: convert the column.
std::string tk_index(std::string_view text, const TextIndex& idx) {
  size_t pos = 0;
  for (int line = 1; line < idx.line; ++line) pos = text.find('\n', pos) + 1;
  int column = 0;
  for (int cp = 0; cp < idx.column && pos < text.size(); ++cp) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    column += c >= 0xF0 ? 2 : 1;
    pos += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  }
  return std::to_string(idx.line) + "." + std::to_string(column);
}

}  // namespace

void create_cell_font(tk::Interp& tk) {
  auto names = tk.call_list({"font", "names"});
  for (const auto& n : names)
    if (n == CELL_FONT) return;
  tk.call({"font", "create", CELL_FONT, "-family", "Arial", "-size", 16, "-weight", "normal"});
  // A text widget is made with its default font (TkFixedFont) before -font replaces
  // it, and every rendering destroys all cells before making new ones: without these
  // holds each cell would pay a fontconfig match for TkFixedFont, and each rendering
  // one more for the cell font.
  tk.hold_font(CELL_FONT);
  tk.hold_font("TkFixedFont");
}

TableGrid::TableGrid(tk::Interp& tk, std::string table_frame, const std::string& original_query_word)
    : tk_(tk), table_frame_(std::move(table_frame)), original_query_word_(original_query_word) {}

void TableGrid::clear_table_frame() {
  for (const std::string& child : tk_.call_list({"winfo", "children", table_frame_}))
    tk_.call({"destroy", child});
  CELL_WIDGETS.clear();
  for (auto& column : COL_WIDGETS) column.clear();
}

void TableGrid::render_table(const Rows& rows, std::string_view query_word) {
  clear_table_frame();
  if (build_sizer_bar_) build_sizer_bar_();
  if (rows.empty()) return;

  // All display texts are prepared before the first cell is made.
  std::vector<std::vector<std::string>> display;
  size_t shown = std::min(rows.size(), static_cast<size_t>(MAX_ROWS));
  display.reserve(shown);
  for (size_t i = 0; i < shown; ++i) {
    std::vector<std::string> row = pad_cols(rows[i], MAX_COLS);
    for (std::string& text : row) text = convert_cz_terms(_normalize_spaces(text));
    display.push_back(std::move(row));
  }

  const std::string& source = !original_query_word_.empty() ? original_query_word_ : std::string(query_word);
  const std::string q = prepare_query(source);
  const HighlightQuery query(q);  // compiled once for all cells of this rendering

  for (size_t i = 0; i < display.size(); ++i) {
    for (int j = 0; j < MAX_COLS; ++j) {
      const std::string& text = display[i][j];
      std::string cell = table_frame_ + ".c" + std::to_string(++serial_);
      tk_.call({"text", cell, "-font", CELL_FONT, "-borderwidth", 1, "-relief", "ridge", "-wrap", "word",
                "-width", COL_WIDTHS[j]});
      tk_.call({cell, "insert", "1.0", text});
      tk_.call({"grid", cell, "-row", static_cast<int>(i), "-column", j, "-sticky", "nsew", "-padx", 0,
                "-pady", 0});
      tk_.update_idletasks();
      fit_height(cell, text, j);
      tk_.call({cell, "tag", "configure", "queryhl", "-background", "gold"});
      if (!q.empty()) highlight(cell, text, query);
      if (cell_hook_) cell_hook_(cell);
      tk_.call({cell, "configure", "-state", "disabled"});
      CELL_WIDGETS.push_back(cell);
      COL_WIDGETS[j].push_back(cell);
    }
  }
  for (int j = 0; j < MAX_COLS; ++j)
    tk_.call({"grid", "columnconfigure", table_frame_, j, "-weight", 0});
}

void TableGrid::fit_height(const std::string& cell, const std::string& text, int col) {
  if (_is_male_participle_header(text, col)) {
    tk_.call({cell, "configure", "-height", 2});
    return;
  }
  int estimate = estimate_lines(text, COL_WIDTHS[col]);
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
    tk_.call({cell, "configure", "-height", lines});
  } catch (...) {
    tk_.call({cell, "configure", "-height", estimate});
  }
}

void TableGrid::highlight(const std::string& cell, const std::string& text, const HighlightQuery& query) {
  auto ranges = query.ranges(text);
  if (ranges.empty()) return;
  if (!has_astral(text)) {
    for (const auto& [from, to] : ranges) tk_.call({cell, "tag", "add", "queryhl", from.str(), to.str()});
    return;
  }
  std::string s = _normalize_spaces(text);
  for (const auto& [from, to] : ranges)
    tk_.call({cell, "tag", "add", "queryhl", tk_index(s, from), tk_index(s, to)});
}

}  // namespace view
