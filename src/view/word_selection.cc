#include "view/word_selection.h"

#include "text/utf8.h"
#include "text/white_space.h"

namespace view {
WordSelection::WordSelection(tk::Interp& tk, TableGrid& grid, std::string status_var)
    : tk_(tk), grid_(grid), status_var_(std::move(status_var)) {
  tk_.define("::czt::double_click", [this](const std::vector<std::string>& a) {
    if (a.size() == 3) on_double_click(std::stoi(a[1]), std::stoi(a[2]), a[0]);
  });
  tk_.define(kCopyWordCommand, [this](const std::vector<std::string>&) { on_ctrl_c(); });
}

void WordSelection::setup_cell(const std::string& cell) {
  tk_.call({cell, "tag", "configure", "selecthl", "-background", "lightblue"});
  // The cell's own path (made by the grid, never from data) is bound in.
  tk_.call({"bind", cell, "<Double-Button-1>", "::czt::double_click " + cell + " %x %y"});
}

void WordSelection::on_double_click(int x, int y, const std::string& widget) {
  tk_.call({widget, "configure", "-state", "normal"});
  std::string at = "@";
  at.append(std::to_string(x)).append(",").append(std::to_string(y));
  std::string idx = tk_.call({widget, "index", at});
  std::string start = tk_.call({widget, "index", idx + " wordstart"});
  std::string end = tk_.call({widget, "index", idx + " wordend"});
  for (const std::string& cell : grid_.cells()) {
    tk_.try_call({cell, "configure", "-state", "normal"});
    tk_.try_call({cell, "tag", "remove", "selecthl", "1.0", "end"});
    tk_.try_call({cell, "configure", "-state", "disabled"});
  }
  tk_.call({widget, "configure", "-state", "normal"});
  tk_.call({widget, "tag", "add", "selecthl", start, end});
  current_selection_ = text::trim_white_space(tk_.call({widget, "get", start, end}));
  tk_.call({widget, "configure", "-state", "disabled"});
}

std::string WordSelection::marked_word() {
  // The mark lives in a cell of the grid: a table drawn anew has none.
  for (const std::string& cell : grid_.cells())
    if (!tk_.call({cell, "tag", "ranges", "selecthl"}).empty()) return current_selection_;
  return {};
}

void WordSelection::on_ctrl_c() {
  if (!current_selection_.empty()) copy_to_clipboard(current_selection_);
}

void WordSelection::copy_to_clipboard(std::string_view text) { copy_to_clipboard(text, text); }

void WordSelection::copy_to_clipboard(std::string_view text, std::string_view shown) {
  tk_.call({"clipboard", "clear", "-displayof", "."});
  tk_.call({"clipboard", "append", "-displayof", ".", "--", text});
  tk_.update();
  tk_.set_var(status_var_,
              "コピーしました: " + std::string(text::first_chars(shown, kStatusPreviewChars)));
  const unsigned long confirmation = ++confirmation_;
  tk_.after(kStatusClearMs, [this, confirmation] {
    if (confirmation == confirmation_) tk_.try_call({"set", status_var_, ""});
  });
}

}  // namespace view
