#include "page_pipeline.h"

#include <variant>

#include "reader/site_reader.h"
#include "table/cell_text_rules.h"
#include "table/table_model.h"
#include "view/grid_limits.h"

namespace czt_bench {

PageReadResult read_page(std::string_view body, std::string_view content_type,
                         std::string_view word) {
  PageReadResult result;
  const reader::PageResult page = reader::read_word_page(body, content_type);
  if (const auto* table = std::get_if<reader::FoundTable>(&page)) {
    result.rows = table->rows.size();
    for (const table::Row& row : table::build_model(table->rows, word, view::kGridLimits)) {
      for (const table::Cell& cell : row) {
        result.highlights += cell.highlights.size();
        result.display_bytes += cell.text.size();
        ++result.cells;
      }
    }
    result.lemma_line_text = table::normalize_spaces(table->base_form);
  } else if (const auto* candidates = std::get_if<std::vector<reader::HomonymCandidate>>(&page)) {
    result.candidates = candidates->size();
  }
  return result;
}

}  // namespace czt_bench
