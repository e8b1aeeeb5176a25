// Where the looked-up word is highlighted in a cell: every whole-word,
// case-insensitive, literal occurrence, as Tk text indices. Pure (ICU inside); no
// toolkit, no state. Word characters are exactly the Unicode letters (L*), numbers
// of any script (N*) and "_"; lengths and offsets count code points.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace table {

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

}  // namespace table
