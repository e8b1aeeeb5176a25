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

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Nominative and genitive singular as an adjective's (hard, soft, possessive).
bool declined_as_adjective(std::string_view nominative, std::string_view genitive) {
  struct Pair {
    std::string_view nominative, genitive;
  };
  static constexpr Pair kEndings[] = {{"ý", "ého"}, {"í", "ího"}, {"ův", "ova"}, {"in", "ina"}};
  return std::any_of(std::begin(kEndings), std::end(kEndings), [&](const Pair& p) {
    return ends_with(nominative, p.nominative) && ends_with(genitive, p.genitive) &&
           nominative.size() > p.nominative.size();
  });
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
  const Cell* nominative = cell_at(model, "1. pád", "jednotné číslo");
  const Cell* genitive = cell_at(model, "2. pád", "jednotné číslo");
  if (nominative && genitive &&
      declined_as_adjective(first_form(*nominative), first_form(*genitive)))
    return WordClass::kAdjective;
  return WordClass::kOtherDeclined;
}

}  // namespace table
