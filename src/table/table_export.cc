#include "table/table_export.h"

#include <algorithm>

#include "table/form_names.h"
#include "text/hyphenation.h"
#include "text/one_line.h"

namespace table {
namespace {

// A spreadsheet takes a field that begins with "=", "+", "-" or "@" for a formula
// ("=HYPERLINK(...)" on a hostile page); a leading apostrophe makes it plain text.
std::string as_plain_field(std::string field) {
  if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@'))
    field.insert(0, 1, '\'');
  return field;
}

}  // namespace

std::string table_as_tsv(const Model& model) {
  std::string out;
  for (const Row& row : model) {
    for (int j = 0; j < kColumns; ++j) {
      if (j > 0) out += '\t';
      out += as_plain_field(text::one_line(row[static_cast<size_t>(j)].text));
    }
    out += '\n';
  }
  return out;
}

std::vector<Flashcard> flashcards(const Model& model, const CardWords& words) {
  const std::string base = text::without_hyphenation(words.base_form);
  std::vector<Flashcard> cards;
  for (FormPlaces& f : distinct_forms(model)) {
    std::string back = base;
    if (!base.empty() && !f.places.empty()) back += "：";
    back += f.places;
    for (std::string_view more : {words.gender, words.model, words.meaning}) {
      if (more.empty()) continue;
      if (!back.empty()) back += "／";
      back += more;
    }
    if (!back.empty()) cards.push_back({std::move(f.form), std::move(back)});
  }
  return cards;
}

std::string flashcard_lines(const Model& model, const CardWords& words) {
  std::string out;
  for (const Flashcard& card : flashcards(model, words)) {
    const std::string front = as_plain_field(text::one_line(card.front));
    const std::string back = as_plain_field(text::one_line(card.back));
    out += front + '\t' + back + '\n';
    out += back + '\t' + front + '\n';
  }
  return out;
}

size_t line_count(std::string_view lines) {
  return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
}

}  // namespace table
