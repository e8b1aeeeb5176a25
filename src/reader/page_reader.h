// Reading a parsed page: base form, table rows, grammar-token score and table choice.
// Pure functions over a PageDocument; none of them fails on any parsed page.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/page_document.h"

namespace reader {

// A table as rows of cell texts (rows non-empty, texts not normalised).
using TableRows = std::vector<std::vector<std::string>>;

// The 16 Czech grammar terms that mark declension and conjugation tables.
extern const std::array<std::string_view, 16> GRAM_TOKENS;

// The base form with hyphenation after "dělení:" in the first p.polozky; "" if none.
std::string extract_lemma_from_deleni(const PageDocument& page);

// Rows of every tr inside the table (nested tables included), cells td/th with
// element text joined by one space; a tr without cells gives no row. The rows hold
// at most 64 MB of cell text (32 bytes counted per cell besides its text): only a
// table nested in its own cells thousands of levels deep reaches that, and its rows
// then end at the cell that would pass the cap.
TableRows table_to_rows(const Element& table);

// 2 for every (cell, token) pair where the lower-cased cell contains the token.
int score_rows(const TableRows& rows);

// Not inside #dalsiz, at least 3 rows, and at least two different tokens.
bool is_declension_table(const Element& table);

// The rows of the highest-scoring qualifying table (earlier wins ties), or nothing.
std::optional<TableRows> best_declension_rows(const std::vector<Element>& tables);

}  // namespace reader
