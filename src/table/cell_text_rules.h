// Cell text rules: space normalisation, Japanese glosses, row shaping, the
// masculine-transgressive header test, query highlight ranges and the height
// estimate. Pure functions on UTF-8 text (ICU inside); no toolkit, no state.
//
//   normalize_spaces           the one text normaliser, applied to every cell,
//                              the base form and the highlight query
//   gloss_terms, convert_cz_terms
//                              Czech grammar terms glossed in Japanese (gloss.h,
//                              from the grammar vocabulary, grammar/grammar_terms.h)
//   pad_cols                   a row cut or padded to the table's kColumns columns
//   is_male_participle_header  the header cell drawn two lines high
//   prepare_query, highlight_ranges, HighlightQuery
//                              where the looked-up word is highlighted (highlight.h)
//   estimate_lines             the height of a cell before the toolkit measures it
//
// Word characters, wherever a rule speaks of word boundaries, are exactly the
// Unicode letters (L*), numbers of any script (N*) and "_". Lengths and offsets
// count code points, never bytes or UTF-16 units.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table/gloss.h"
#include "table/highlight.h"

namespace table {

// The site's tables have a header column and two columns of forms (singular and
// plural); every table of the program has these three columns.
inline constexpr int kColumns = 3;

// No-break, thin and narrow no-break spaces to " "; runs of 2+ spaces/tabs to one
// space; Unicode trim; then one trailing "\s+\d+" removed. "" stays "".
std::string normalize_spaces(std::string_view t);

// The text's first `max_chars` characters, followed by "…" when any were cut off; a
// shorter text comes back unchanged.
std::string shorten_cell_text(std::string text, size_t max_chars);

// A copy of cols padded with "" or cut to exactly n texts.
std::vector<std::string> pad_cols(const std::vector<std::string>& cols, int n = kColumns);

// Column 0 only: normalised, lower-cased text holds the mark of the masculine present
// transgressive ("přechodník") and "m.", or holds that term's gloss
// ("副動詞現在男性形"); both taken from the grammar vocabulary.
bool is_male_participle_header(std::string_view cell_text, int col_index);

// The highlight query: normalize_spaces, then full Unicode case folding.
std::string prepare_query(std::string_view word);

// Estimated display lines: chars(normalize_spaces(text)) / max(1, width) + 1, >= 1.
int estimate_lines(std::string_view text, int width_chars);

}  // namespace table
