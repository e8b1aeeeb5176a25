// A table as text for other programs, built from its table model. Pure; no toolkit.
//
//   table_as_tsv     every row of the model, its kColumns cells as shown (glossed headers)
//                    joined by tabs, one line each
//   flashcards       one card per distinct form of the table (table/card_fields.h),
//                    its two faces as two columns: the form and how it is said on
//                    its front ("potoku [ˈpotoku]"); on its back the base form and
//                    every place of the form, merged as the which-form line merges
//                    them, then the gender, the model and the meaning ("potok：単数
//                    ３格・与格／５格・呼格／６格・前置格／男性名詞・不活動体／型：hrad
//                    （硬変化）／小川"); empty cells and headers skipped
//   flashcard_lines  each card as two lines, both directions, as a reversed note
//                    type asks: "front\tback" (form -> base form and place), then
//                    "back\tfront" (base form and place -> form)
//
// Every line ends in "\n". A tab or line break inside a cell (VT, FF, NEL, LS and
// PS included) becomes a space, so that a cell never splits a line or a column. A
// field that a spreadsheet would take for a formula (one beginning with "=", "+",
// "-" or "@") begins with an apostrophe, in both copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "table/card_fields.h"
#include "table/table_model.h"

namespace table {

// How much of a table its cards hold: as much as the window shows
// (view/grid_limits.h), so that a card never teaches a form the learner could not
// see in the table, whether it comes from the shown table or from a saved one.
inline constexpr ModelLimits kCardLimits{10, 10000};

std::string table_as_tsv(const Model& model);

// A card's two faces as two columns, for a two-field note type (table/card_fields.h).
struct Flashcard {
  std::string front;  // the form (and how it is said)
  std::string back;   // "base：places", the gender, the model and the meaning, parted by "／"
};

// The back holds the places alone without a base form, the base form alone when a
// form has no place to name; the gender, the model and the meaning follow when they
// are known. A form with nothing at all to say of it makes no card. The texts are as
// shown (a cell's line breaks not yet replaced).
std::vector<Flashcard> flashcards(const Model& model, const CardWords& words);

std::string flashcard_lines(const Model& model, const CardWords& words);

// How many lines the text holds.
size_t line_count(std::string_view lines);

}  // namespace table
