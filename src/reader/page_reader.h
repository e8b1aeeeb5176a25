// Reading a parsed page: base form, table rows and table choice.
// Pure functions over a PageDocument; none of them fails on any parsed page.
//
//   extract_base_form     the base form with hyphenation shown above the grid
//   extract_gender        a noun's gender as the page writes it
//   table_to_rows         one table element as rows of cell texts
//   best_declension_rows  the declension or conjugation table of the page
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/grammar_terms.h"
#include "reader/page_document.h"
#include "table/table_rows.h"

namespace reader {

// The words that mark declension and conjugation tables: the marks of the grammar
// vocabulary (grammar_terms.h).
inline constexpr const auto& kGrammarTokens = grammar::kMarks;

// The base form with hyphenation: the run after the label "dělení:" in the first
// p.polozky; "" if none.
std::string extract_base_form(const PageDocument& page);

// A noun's gender as the page writes it ("m. neživ.", "ž.", "ž., pomn."): the text
// after the label "rod:" in the first p.polozky that holds the label, wherever that
// item stands among the page's items (the site gives each labelled item a paragraph
// of its own), up to the next label of the item (cut at the last comma or semicolon
// before it, else before the label's word) or its end, trimmed of white space and of
// trailing commas and semicolons; "" if none.
std::string extract_gender(const PageDocument& page);

// Rows of every tr inside the table (nested tables included), cells td/th with
// element text joined by one space; a tr without cells gives no row. The rows hold
// at most 64 MB of cell text (32 bytes counted per cell besides its text): only a
// table nested in its own cells thousands of levels deep reaches that, and its rows
// then end at the cell that would pass the cap.
table::TableRows table_to_rows(const Element& table);

// The rows of the highest-scoring qualifying table (earlier wins ties), or nothing.
// A table qualifies when it is not inside #dalsiz and has at least 3 rows and at
// least two different grammar tokens; its score is 2 for every (cell, token) pair
// where the lower-cased cell contains the token.
std::optional<table::TableRows> best_declension_rows(const std::vector<Element>& tables);

}  // namespace reader
