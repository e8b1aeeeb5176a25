#include "view/list_columns.h"

#include <algorithm>

#include "text/utf8.h"

namespace view {
namespace {

// How many of a column's texts are measured, the longest by characters first. Text
// of one script is about as wide as it is long; a few spare ones catch the wider
// letters of another.
constexpr size_t kMeasured = 6;

int measure(tk::Interp& tk, const std::string& font, const std::string& text) {
  return std::stoi(tk.call({"font", "measure", font, text}));
}

}  // namespace

void fit_list_columns(tk::Interp& tk, const std::string& tree, const ListFonts& fonts,
                      const std::vector<ListColumn>& columns) {
  const int zero = std::max(1, measure(tk, fonts.lines, "0"));
  // The cell's padding and the separator between headings.
  const int margin = 2 * zero;
  std::vector<int> widths;
  for (const ListColumn& column : columns) {
    std::vector<const std::string*> longest;
    for (const std::string& text : column.texts) longest.push_back(&text);
    const size_t measured = std::min(kMeasured, longest.size());
    std::partial_sort(longest.begin(), longest.begin() + static_cast<std::ptrdiff_t>(measured),
                      longest.end(), [](const std::string* a, const std::string* b) {
                        return text::char_count(*a) > text::char_count(*b);
                      });
    int widest = 0;
    for (size_t i = 0; i < measured; ++i)
      widest = std::max(widest, measure(tk, fonts.lines, *longest[i]));
    widest = std::min(widest, column.most_chars * zero);
    widths.push_back(std::max(widest, measure(tk, fonts.headings, column.heading)) + margin);
  }
  const int widest_other = columns.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  for (size_t i = 0; i < columns.size(); ++i) {
    const int width = columns[i].stretch ? std::max(widths[i], widest_other) : widths[i];
    tk.call({tree, "column", columns[i].id, "-width", width, "-minwidth", std::min(width, 4 * zero),
             "-stretch", columns[i].stretch ? 1 : 0});
  }
}

int list_row_height(tk::Interp& tk, const ListFonts& fonts) {
  const int line = std::stoi(tk.call({"font", "metrics", fonts.lines, "-linespace"}));
  return line + std::max(2, line / 4);
}

}  // namespace view
