// Benchmark fixture pages, made in memory: pages shaped like the reference site's
// (head with scripts and styles, menus, a search form, the entry with its base form
// and table, a long explanation with footnote superscripts, a footer), so that the
// reader meets the markup a real page has around the part it reads.
//
// Every page is deterministic: the same call gives the same bytes, so figures taken
// on different days compare.
#pragma once

#include <cstddef>
#include <string>

namespace czt_bench {

// The word page of the verb "nést" (about 70 KB): its conjugation table has 13 rows,
// of which the window shows 10 x 3 = 30 cells; the typed word occurs in the table.
std::string verb_word_page();

// The word page of the noun "žena" (about 70 KB), an 8-row declension table.
std::string noun_word_page();

// A candidate page (about 70 KB): no declension table outside the homonym list, and
// eight candidate links in #dalsiz and div.screen.
std::string candidate_page();

// The entry page that a candidate link leads to (about 70 KB).
std::string entry_page();

// A page of at least `bytes` bytes made of repeated entry sections, each with its own
// tables and explanation; the cost of reading it should grow linearly with its size.
std::string synthetic_page(std::size_t bytes);

// The words typed for the pages above.
inline constexpr const char* kVerbWord = "nést";
inline constexpr const char* kNounWord = "žena";
inline constexpr const char* kCandidateWord = "jet";

}  // namespace czt_bench
