// The cell-text rules and the query highlight on arbitrary input.
//
// Input: one byte for the column width (read as a signed byte), one byte for the
// column index (0 to 3), then the query, a NUL byte and the cell text. Without a
// NUL the rest is both the query and the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_checks.h"
#include "table/cell_text_rules.h"
#include "table/table_model.h"
#include "view/grid_limits.h"

using czt_fuzz::require;
using czt_fuzz::valid_utf8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int width = static_cast<int8_t>(data[0]);
  const int column = data[1] % 4;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const auto [head, tail, found] = czt_fuzz::split_at(rest, '\0');
  const std::string_view query = head;
  const std::string_view text = found ? tail : rest;

  // The steps of a rendering, in its order.
  const std::string normalized = table::normalize_spaces(text);
  require(valid_utf8(normalized), "normalised text is UTF-8");
  require(!valid_utf8(text) || czt_fuzz::code_points(normalized) <= czt_fuzz::code_points(text),
          "normalising never lengthens valid text");
  const std::string display = table::convert_cz_terms(normalized);
  require(valid_utf8(display), "glossed text is UTF-8");
  const std::string gloss_only = table::convert_cz_terms(text, table::GlossStyle::kGlossOnly);
  require(valid_utf8(gloss_only), "gloss-only text is UTF-8");

  (void)table::is_male_participle_header(display, column);
  const int lines = table::estimate_lines(display, width);
  require(lines >= 1, "at least one line");

  const std::string q = table::prepare_query(query);
  require(valid_utf8(q), "prepared query is UTF-8");
  const auto ranges = table::highlight_ranges(display, q);
  require(q.empty() ? ranges.empty() : true, "an empty query highlights nothing");
  // The rendering compiles the query once and searches every cell with it.
  const table::HighlightQuery compiled(q);
  auto same = [](const auto& a, const auto& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].first.line != b[i].first.line || a[i].first.column != b[i].first.column ||
          a[i].second.line != b[i].second.line || a[i].second.column != b[i].second.column) {
        return false;
      }
    }
    return true;
  };
  require(same(compiled.ranges(display), ranges),
          "the compiled query finds what highlight_ranges finds");
  require(same(compiled.ranges(query), table::highlight_ranges(query, q)),
          "and again on another text");

  // Ranges lie in the text, in order, without overlap, and never empty.
  const std::string shown = table::normalize_spaces(display);
  std::vector<int> line_lengths{0};
  for (size_t i = 0; i < shown.size();) {
    const unsigned char b = static_cast<unsigned char>(shown[i]);
    if (b == '\n') {
      line_lengths.push_back(0);
    } else {
      ++line_lengths.back();
    }
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  }
  table::TextIndex previous{1, 0};
  for (const auto& [from, to] : ranges) {
    for (const table::TextIndex& idx : {from, to}) {
      require(idx.line >= 1 && idx.line <= static_cast<int>(line_lengths.size()),
              "range line inside the text");
      require(idx.column >= 0 && idx.column <= line_lengths[idx.line - 1],
              "range column inside its line");
    }
    auto before = [](const table::TextIndex& a, const table::TextIndex& b) {
      return a.line < b.line || (a.line == b.line && a.column < b.column);
    };
    require(before(from, to), "a range is not empty");
    require(!before(from, previous), "ranges in order, without overlap");
    previous = to;
  }

  const std::vector<std::string> row{std::string(text), std::string(query)};
  const auto padded = table::pad_cols(row, width);
  require(padded.size() == static_cast<size_t>(width > 0 ? width : 0), "pad_cols gives n texts");

  // The table model the grid draws: the same steps, cell by cell.
  const table::Model model = table::build_model({row}, query, view::kGridLimits);
  require(model.size() == 1, "one row shown");
  for (int j = 0; j < view::kMaxCols; ++j) {
    const table::Cell& cell = model[0][static_cast<size_t>(j)];
    const std::string cell_source = j < 2 ? row[static_cast<size_t>(j)] : std::string();
    const std::string expected = table::shorten_cell_text(
        table::convert_cz_terms(table::normalize_spaces(cell_source)), view::kMaxCellChars);
    require(cell.text == expected, "a model cell is its text normalised, glossed and cut");
    require(same(cell.highlights, table::highlight_ranges(cell.text, q)),
            "a model cell's highlight is the query's");
    require(cell.two_line_header == table::is_male_participle_header(cell.text, j),
            "the header rule per column");
  }
  return 0;
}
