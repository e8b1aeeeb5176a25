#include "table/word_class.h"

#include <algorithm>

namespace table {
namespace {

bool heads_kind(const Cell& header, grammar::Kind kind) {
  return std::any_of(header.terms.begin(), header.terms.end(),
                     [kind](const grammar::Term* t) { return t->kind == kind; });
}

bool heads_term(const Cell& header, std::string_view written) {
  return std::any_of(header.terms.begin(), header.terms.end(),
                     [written](const grammar::Term* t) { return t->written == written; });
}

// The first forms of the cells that tell an adjective's table from a noun's.
struct Telling {
  std::string nominative, genitive, instrumental, genitive_plural;
};

// Nominative and genitive singular as an adjective's (hard, soft, possessive) in the
// masculine table; in the feminine or neuter one (mladá, mladé; mladé, mladého;
// otcova, otcovy; matčino, matčina) with the genitive plural of an adjective too,
// since nouns end so as well (sova, sovy; slovo, slova). The soft feminine's are one
// form (jarní, jarní), as a soft neuter noun's are (stavení, stavení): its
// instrumental tells them apart (jarní, stavením).
bool declined_as_adjective(const Telling& t) {
  struct Pair {
    std::string_view nominative, genitive;
  };
  static constexpr Pair kMasculine[] = {{"ý", "ého"}, {"í", "ího"}, {"ův", "ova"}, {"in", "ina"}};
  static constexpr Pair kOthers[] = {{"á", "é"},     {"é", "ého"},   {"ova", "ovy"},
                                     {"ovo", "ova"}, {"ina", "iny"}, {"ino", "ina"}};
  auto runs_as = [&t](const Pair& p) {
    return t.nominative.ends_with(p.nominative) && t.genitive.ends_with(p.genitive) &&
           t.nominative.size() > p.nominative.size();
  };
  if (std::any_of(std::begin(kMasculine), std::end(kMasculine), runs_as)) return true;
  const bool adjective_plural =
      t.genitive_plural.ends_with("ých") || t.genitive_plural.ends_with("ích");
  if (!adjective_plural) return false;
  if (std::any_of(std::begin(kOthers), std::end(kOthers), runs_as)) return true;
  return t.nominative.ends_with("í") && t.nominative.size() > std::string_view("í").size() &&
         t.genitive == t.nominative && t.instrumental == t.nominative;
}

}  // namespace

std::string first_form(const Cell& cell) {
  const std::string& t = cell.text;
  const size_t end = t.find_first_of(",/ ");
  return t.substr(0, end);
}

const Cell* cell_at(const Model& model, std::string_view row_term, std::string_view column_term) {
  if (model.empty()) return nullptr;
  int column = -1;
  for (int j = 1; j < kColumns && column < 0; ++j)
    if (heads_term(model[0][static_cast<size_t>(j)], column_term)) column = j;
  if (column < 0) return nullptr;
  for (size_t i = 1; i < model.size(); ++i)
    if (heads_term(model[i][0], row_term)) return &model[i][static_cast<size_t>(column)];
  return nullptr;
}

WordClass word_class(const Model& model, bool has_gender) {
  bool cases = false;
  for (size_t i = 1; i < model.size(); ++i) {
    if (heads_kind(model[i][0], grammar::Kind::kPerson)) return WordClass::kVerb;
    cases = cases || heads_kind(model[i][0], grammar::Kind::kCase);
  }
  if (!cases) return WordClass::kUnknown;
  if (has_gender) return WordClass::kNoun;
  auto first = [&model](std::string_view row, std::string_view column) {
    const Cell* cell = cell_at(model, row, column);
    return cell ? first_form(*cell) : std::string();
  };
  const Telling telling{first("1. pád", "jednotné číslo"), first("2. pád", "jednotné číslo"),
                        first("7. pád", "jednotné číslo"), first("2. pád", "množné číslo")};
  if (declined_as_adjective(telling)) return WordClass::kAdjective;
  return WordClass::kOtherDeclined;
}

}  // namespace table
