// Where forms stand in a shown table, named in Japanese from the grammar terms of
// its headers: the which-form line under the lemma line and the flashcard lines.
// Pure; built only from a table model (table_model.h: what the grid draws or the cards
// hold), no toolkit.
//
// Row 0 holds the column headers and column 0 the row headers, as in every table
// of the site; a cell elsewhere is a form. A header is named by the glosses of the
// grammar terms glossed in it ("2. pád" -> "２格・生格"), or by its text when it
// holds none ("budoucí čas"). A place is named in the order Japanese grammar uses,
// by the terms' kinds: number before case ("単数 ２格・生格"), anything else before
// number ("3人称 単数", "命令形 複数"). A verb's row with a single form (the verbal
// noun, a transgressive) names no number: "動名詞", not "動名詞 単数".
//
// Several places are merged as the which-form line shows them: places with the same
// leading header grouped ("単数 １格・主格／４格・対格"), groups joined by "、",
// columns' groups before rows', each in the table's order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table/table_model.h"

namespace table {

// The glosses of the header's terms joined by "・", or its text when it has none.
std::string header_name(const Cell& header);

// True when a form of the table (a cell outside row 0 and column 0) holds the
// highlighted query.
bool holds_form(const Model& model);

// The place of the form at `row`, `col` (both from 1): its two header names in the
// order above, joined by a space; "" when both headers are empty.
std::string place_name(const Model& model, size_t row, int col);

// "word：" followed by every place where the query is highlighted, merged
// ("potok：単数 １格・主格／４格・対格"); headers themselves are no places. "" when
// no form is highlighted.
std::string which_form_line(const Model& model, std::string_view query_word);

// A form of the table (a cell's text as shown) and all its places, merged.
struct FormPlaces {
  std::string form;
  std::string places;
};

// Every distinct form of the table, in reading order (row by row), each once.
std::vector<FormPlaces> distinct_forms(const Model& model);

}  // namespace table
