#include "page_pipeline.h"

#include <algorithm>

#include "reader/candidate_links.h"
#include "reader/charset.h"
#include "reader/page_document.h"
#include "reader/page_reader.h"
#include "view/cell_text_rules.h"

namespace czt_bench {

PageReadResult read_page(std::string_view body, std::string_view content_type, std::string_view word) {
  PageReadResult result;
  const std::string text = reader::decode_body(body, reader::charset_from_content_type(content_type));
  const reader::PageDocument page = reader::PageDocument::parse(text);
  const std::vector<reader::Element> tables = page.root().find_all("table");
  if (auto rows = reader::best_declension_rows(tables)) {
    result.rows = rows->size();
    const view::HighlightQuery query(view::prepare_query(word));
    const size_t shown = std::min(rows->size(), static_cast<size_t>(view::kMaxRows));
    for (size_t i = 0; i < shown; ++i) {
      for (const std::string& cell : view::pad_cols((*rows)[i], view::kMaxCols)) {
        const std::string display = view::convert_cz_terms(view::normalize_spaces(cell));
        result.highlights += query.ranges(display).size();
        result.display_bytes += display.size();
        ++result.cells;
      }
    }
    result.lemma_line_text = view::normalize_spaces(reader::extract_base_form(page));
    return result;
  }
  result.candidates = reader::extract_homonyms(page).size();
  return result;
}

}  // namespace czt_bench
