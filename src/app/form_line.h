// The line under the lemma line: which form was typed, and the noun's gender in
// Japanese. Pure; no toolkit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/table_model.h"

namespace app {

// A gender as the site writes it, in Japanese: "m. živ." -> "男性名詞・活動体",
// "m. neživ." -> "男性名詞・不活動体", "ž." -> "女性名詞", "s." -> "中性名詞", "pomn."
// (plural only) -> "複数形のみの名詞", and beside a gender ("ž., pomn.") ->
// "女性名詞・複数形のみ" (the site's words are read by reader::read_gender). A value
// with any other part comes back as the site wrote it, spaces normalised; "" stays "".
std::string gender_name(std::string_view site_gender);

// The which-form text of a shown table: where the typed word stands
// (table::which_form_line); or, when no form of the table is the word, the word
// followed by "：この表にはありません" (the site answered with another entry's table),
// unless the word is the table's base form (`base_form` as the page writes it,
// hyphenation marks and letter case aside; a reflexive verb's "se" or "si" typed after
// it belongs to it: "podobat se" is the base form "po-do-bat"): a verb's infinitive is
// no form of its table. "" when the query is empty or no table is shown.
std::string which_form_text(const table::Model& model, std::string_view query_word,
                            std::string_view base_form);

// The which-form text and the gender's name, separated by an ideographic space; either
// may be missing; "" when both are.
std::string form_line(std::string_view which_form, std::string_view site_gender);

}  // namespace app
