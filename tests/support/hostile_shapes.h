// Page shapes that once made a lookup slow or huge, made to a given size, for the
// hostile-page tests (two sizes each, to see the growth) and the shapes benchmark
// (one megabyte each). Each shape stays within the reader's bounds at the sizes
// used, so the lookup ends as the page's rules say: a table, or candidate buttons.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace czt_test {

struct HostileShape {
  const char* name;
  // The page's body (UTF-8 HTML without html/body) of about `bytes` bytes.
  std::string (*body)(size_t bytes);
  // The word to look up; its length may grow with the size.
  std::string (*word)(size_t bytes);
  bool offers_candidates;  // the page ends in candidate buttons, else in a table
};

namespace shapes_detail {

inline const char kTable[] =
    "<table><tr><th>pád</th><th>jednotné číslo</th><th>množné číslo</th></tr>"
    "<tr><td>1. pád</td><td>žena</td><td>ženy</td></tr><tr><td>2. "
    "pád</td><td>ženy</td><td>žen</td></tr></table>";

inline std::string fill(const std::string& unit, size_t bytes) {
  std::string out;
  out.reserve(bytes + unit.size());
  while (out.size() < bytes) out += unit;
  return out;
}

inline std::string plain_word(size_t) { return "žena"; }

}  // namespace shapes_detail

// The shapes, in the order the benchmark reports them.
inline const std::vector<HostileShape>& hostile_shapes() {
  using namespace shapes_detail;
  static const std::vector<HostileShape> shapes = {
      // Tags of 900 attributes each: libxml2 compares every attribute of a tag with
      // all before it, so only the bound per tag keeps this linear.
      {"crowded_tags",
       [](size_t bytes) {
         std::string tag = "<i";
         for (int i = 0; i < 900; ++i) tag += " a" + std::to_string(i);
         return fill(tag + "></i>\n", bytes) + kTable;
       },
       plain_word, false},
      // 900 open elements, then stray end tags: libxml2 searches every open element
      // for each one.
      {"stray_end_tags",
       [](size_t bytes) { return fill("<b>", 2700) + fill("</i>", bytes) + kTable; }, plain_word,
       false},
      // One cell holding a word without spaces: the text widget lays out a line in
      // time that grows with its square.
      {"one_long_word_in_a_cell",
       [](size_t bytes) {
         return "<table><tr><th>pád</th><th>jednotné číslo</th></tr><tr><td>1. pád</td><td>" +
                fill("slovo", bytes) + "</td></tr><tr><td>2. pád</td><td>ženy</td></tr></table>";
       },
       plain_word, false},
      // Candidate links by the ten thousand: each used to become a button.
      {"candidate_links",
       [](size_t bytes) {
         std::string out = "<div id=\"dalsiz\">";
         for (int i = 1; out.size() < bytes; ++i)
           out += "<a href=\"/?id=" + std::to_string(i) + "&amp;dotaz=jet\">jet" +
                  std::to_string(i) + "</a>\n";
         return out + "</div>";
       },
       [](size_t) { return std::string("jet"); }, true},
      // The smallest elements there are: the tree once took 70 bytes per byte.
      {"tiny_elements", [](size_t bytes) { return fill("<p>x", bytes) + kTable; }, plain_word,
       false},
      // A word as long as the window looks up (100 characters) against a long cell of
      // the same letter: the highlight once compared the whole word at every position
      // of the cell. (Its time with longer words is a test of the highlight rule.)
      {"long_word_against_a_long_cell",
       [](size_t bytes) {
         return "<table><tr><th>pád</th><th>jednotné číslo</th></tr><tr><td>1. pád</td><td>" +
                std::string(bytes, 'a') + "</td></tr><tr><td>2. pád</td><td>ženy</td></tr></table>";
       },
       [](size_t) { return std::string(100, 'a'); }, false},
  };
  return shapes;
}

}  // namespace czt_test
