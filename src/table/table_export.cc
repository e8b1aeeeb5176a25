#include "table/table_export.h"

#include <algorithm>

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
  std::vector<Flashcard> out;
  for (const Card& card : cards(model, words))
    out.push_back({face_text(card, CardFace::kForm), face_text(card, CardFace::kRest)});
  return out;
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
