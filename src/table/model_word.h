// Which model a word follows (grammar/model_terms.h), named from its table: a noun's by
// the page's gender and the cases' endings, an adjective's by its endings, a verb's
// by the present tense, the base form (its infinitive) and the active participle.
// What kind of table it is comes from word_class (word_class.h). Pure (ICU inside);
// no toolkit.
//
// A model is named only from a complete table: every case in both numbers, or for a
// verb every person in both numbers, the participle and the infinitive. A table
// fits a model when each cell holds a form with one of the model's endings for that
// cell, all on one stem: the stem of the genitive singular (of the first plural for
// a verb), changed only as Czech changes a stem: the softening an ending brings
// (matce, kolezích, čeští), the length of a vowel (dům, domu) and a mobile e (pes,
// psa); a verb's present stem does not change at all. Of a cell's forms (its
// doublets: "stromě, stromu") one fitting is enough.
//
//   - One model fits: that model. When several do, the one that fits with the
//     cells' first forms (the site's usual forms) in the most cells; a tie names
//     nothing.
//   - No model fits, and every model of the word's kind (by its gender, for a noun)
//     meets a cell with none of its endings, or for a verb a present tense that is
//     not on one stem: irregular (člověk, dítě, oko, být), when the table is the
//     word's own (a noun's nominative is its base form; a verb's participle begins
//     as its infinitive does). A noun whose endings fit a model while its stems do
//     not (two words' forms, or a change the rule does not know) names nothing, as
//     does an adjective that fits no model.
//   - Anything else (a table of the wrong shape, of two kinds of rows, with a cell
//     or row missing, of cells that hold no words) names nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "grammar/gender.h"
#include "grammar/model_terms.h"
#include "table/table_model.h"

namespace table {

// What the page says of the word's gender.
struct PageGender {
  bool named = false;                     // the page has a gender item
  std::optional<grammar::Gender> gender;  // the gender it names, when it could be read
};

struct ModelWord {
  const grammar::WordModel* model = nullptr;  // null when no model is named
  // Of the model's tables, the one that the word's fits (an adjective's has one for
  // each gender).
  const grammar::Declension* declension = nullptr;
  bool irregular = false;  // a complete table that fits no model
};

// `base_form` as the lemma line shows it (hyphenation marks and a reflexive "se" or
// "si" are left out).
ModelWord model_word(const Model& model, std::string_view base_form, const PageGender& gender);

// The model's word and, in parentheses, the gender's name when one is given and the
// model's type: "hrad（男性名詞・不活動体・硬変化）", "dělá（á型）"; "不規則な変化"; ""
// when nothing is named.
std::string model_name(const ModelWord& word, std::string_view gender_name = {});

// The model as a line or a card says it: "型：" and model_name; "" when nothing is
// named.
std::string model_text(const ModelWord& word, std::string_view gender_name = {});

}  // namespace table
