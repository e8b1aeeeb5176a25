// The page-reading work of one lookup, without the request and without the toolkit:
// decode the body by its Content-Type charset, parse it, choose the table, take its
// rows and the base form, prepare the display texts and highlight ranges of the cells
// the window would show, and, when no table qualifies, read the candidate links.
// This is what get_declension does between the response and the first widget.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace czt_bench {

struct PageReadResult {
  std::size_t rows = 0;           // rows of the chosen table (0 when none)
  std::size_t cells = 0;          // display texts prepared (at most 30)
  std::size_t highlights = 0;     // highlight ranges over those cells
  std::size_t candidates = 0;     // candidate links (only read when no table qualified)
  std::string lemma_line_text;    // the normalised base form
  std::size_t display_bytes = 0;  // total size of the display texts
};

PageReadResult read_page(std::string_view body, std::string_view content_type,
                         std::string_view word);

}  // namespace czt_bench
