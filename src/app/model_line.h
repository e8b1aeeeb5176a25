// The model line under the which-form line: which model the shown word follows
// (table/model_word.h), with the noun's gender in the words of the which-form line
// (gender_name, app/form_line.h), and the line's tooltip, which lists the model's
// endings for the learner to compare with the table. Pure; no toolkit.
#pragma once

#include <string>
#include <string_view>

#include "table/model_word.h"
#include "table/table_model.h"

namespace app {

// The model of a shown table, from its forms, its base form as the lemma line shows
// it and the gender as the site writes it.
table::ModelWord shown_model_word(const table::Model& model, std::string_view base_form,
                                  std::string_view site_gender);

// "型：hrad（男性名詞・不活動体・硬変化）", "型：dělá（á型）", "型：不規則な変化"; ""
// when nothing is named.
std::string model_line(const table::ModelWord& word, std::string_view site_gender);

// The tooltip of the model line: the model's endings, one line for each number, in
// the order of the table's rows, "ø" for none (those only a stem's last letter
// allows, such as hoteli's, left out); a verb's also its infinitive's and its
// participle's. For an irregular word, that no model fits; "" when nothing is named.
//
//   hrad（硬変化）の語尾（１格〜７格）
//   単数：ø／-u, -a／-u／ø／-e, -u／-ě, -u／-em
//   複数：-y／-ů／-ům／-y／-y／-ech, -ích／-y
std::string model_tooltip(const table::ModelWord& word);

}  // namespace app
