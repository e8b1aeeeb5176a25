// Cell text rules: space normalisation, Japanese glosses, row shaping, the
// masculine-transgressive header test, query highlight ranges and the height
// estimate. Pure functions on UTF-8 text (ICU inside); no toolkit, no state.
//
//   normalize_spaces           the one text normaliser, applied to every cell,
//                              the base form and the highlight query
//   convert_cz_terms           Czech grammar terms glossed in Japanese (kGlossRules,
//                              gloss_rules.h)
//   pad_cols                   a row cut or padded to the grid's columns
//   is_male_participle_header  the header cell drawn two lines high
//   prepare_query, highlight_ranges, HighlightQuery
//                              where the looked-up word is highlighted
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

#include "view/gloss_rules.h"

namespace view {

inline constexpr int kMaxCols = 3;
inline constexpr int kMaxRows = 10;

// No-break, thin and narrow no-break spaces to " "; runs of 2+ spaces/tabs to one
// space; Unicode trim; then one trailing "\s+\d+" removed. "" stays "".
std::string normalize_spaces(std::string_view t);

// What a gloss rule puts in place of the Czech term it matches.
enum class GlossStyle {
  kTermAndGloss,  // "match(gloss)": the term as found, then its gloss
  kGlossOnly,     // the gloss alone
};

// Normalises, then applies every rule case-insensitively, left to right.
std::string convert_cz_terms(std::string_view text, GlossStyle style = GlossStyle::kTermAndGloss);

// Most characters of one cell shown. Real cells hold a few dozen; the text widget
// lays out a long line in time that grows with its square, so a page with a
// megabyte in one cell would freeze the window for minutes.
inline constexpr size_t kMaxCellChars = 10000;

// The display text as shown: its first kMaxCellChars characters, followed by "…"
// when any were cut off; a shorter text comes back unchanged.
std::string shorten_cell_text(std::string text);

// A copy of cols padded with "" or cut to exactly n texts.
std::vector<std::string> pad_cols(const std::vector<std::string>& cols, int n = kMaxCols);

// Column 0 only: normalised, lower-cased text holds "přechodník" and "m.", or
// holds "副動詞現在男性形".
bool is_male_participle_header(std::string_view cell_text, int col_index);

// The highlight query: normalize_spaces, then full Unicode case folding.
std::string prepare_query(std::string_view word);

// A Tk text index "line.column" (line from 1, column from 0, in characters).
struct TextIndex {
  int line;
  int column;
  std::string str() const { return std::to_string(line) + "." + std::to_string(column); }
};

// Every whole-word, case-insensitive, literal occurrence of the prepared query q in
// normalize_spaces(display_text), left to right without overlap, as Tk index pairs
// (first character, just after the last). Case-insensitive means full case folding:
// "ss" also finds "ß". No character of q is pattern syntax. An empty q gives nothing.
std::vector<std::pair<TextIndex, TextIndex>> highlight_ranges(std::string_view display_text,
                                                              std::string_view q);

// The same search with the query prepared once, for a rendering that highlights
// one query in many cells. ranges(t) == highlight_ranges(t, q), in time linear in
// the lengths of t and q. One object serves one thread.
class HighlightQuery {
 public:
  explicit HighlightQuery(std::string_view q);
  ~HighlightQuery();
  HighlightQuery(const HighlightQuery&) = delete;
  HighlightQuery& operator=(const HighlightQuery&) = delete;

  std::vector<std::pair<TextIndex, TextIndex>> ranges(std::string_view display_text) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;  // null for an empty query
};

// Estimated display lines: chars(normalize_spaces(text)) / max(1, width) + 1, >= 1.
int estimate_lines(std::string_view text, int width_chars);

}  // namespace view
