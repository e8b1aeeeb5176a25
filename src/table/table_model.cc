#include "table/table_model.h"

#include <algorithm>

namespace table {

Model build_model(const TableRows& rows, std::string_view query_word, const ModelLimits& limits) {
  const HighlightQuery query(prepare_query(query_word));  // prepared once for all cells
  const size_t shown = std::min(rows.size(), limits.max_rows);
  Model model(shown);
  for (size_t i = 0; i < shown; ++i) {
    const std::vector<std::string> texts = pad_cols(rows[i], kColumns);
    for (int j = 0; j < kColumns; ++j) {
      Cell& cell = model[i][static_cast<size_t>(j)];
      // Normalised twice on purpose: gloss_terms normalises its input again, and
      // each pass removes one trailing number, so a cell that ends in two ("kosti 1 2",
      // a variant number and a note mark) shows without both.
      GlossedText glossed = gloss_terms(normalize_spaces(texts[static_cast<size_t>(j)]));
      cell.text = shorten_cell_text(std::move(glossed.text), limits.max_cell_chars);
      cell.terms = std::move(glossed.terms);
      cell.highlights = query.ranges(cell.text);
      cell.two_line_header = is_male_participle_header(cell.text, j);
    }
  }
  return model;
}

}  // namespace table
