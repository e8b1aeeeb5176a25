#include "table/form_names.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace table {
namespace {

bool names_kind(const Cell& header, grammar::Kind kind) {
  return std::any_of(header.terms.begin(), header.terms.end(),
                     [kind](const grammar::Term* t) { return t->kind == kind; });
}

bool names_a_case(const Cell& header) { return names_kind(header, grammar::Kind::kCase); }

// A verb's row that holds a single form (the verbal noun, a transgressive as the
// site shows it) has no singular and plural: the number heading its column is no
// part of the form's place. A case row always has its number, even alone (a noun
// used only in the plural).
bool row_without_number(const Model& model, size_t row, int col) {
  if (names_a_case(model[row][0]) ||
      !names_kind(model[0][static_cast<size_t>(col)], grammar::Kind::kNumber))
    return false;
  for (int j = 1; j < kColumns; ++j)
    if (j != col && !model[row][static_cast<size_t>(j)].text.empty()) return false;
  return true;
}

// The two header names of a place, the leading one first, and whether the column
// header leads (a case row: the number comes first).
struct Place {
  std::string lead;
  std::string rest;
  bool column_leads;
};

Place place_at(const Model& model, size_t row, int col) {
  const Cell& row_header = model[row][0];
  std::string row_name = header_name(row_header);
  std::string col_name = header_name(model[0][static_cast<size_t>(col)]);
  if (names_a_case(row_header)) return {std::move(col_name), std::move(row_name), true};
  if (row_without_number(model, row, col)) col_name.clear();
  return {std::move(row_name), std::move(col_name), false};
}

std::string joined(const std::string& a, const std::string& b, std::string_view between) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + std::string(between) + b;
}

}  // namespace

std::string header_name(const Cell& header) {
  std::string name;
  for (const grammar::Term* t : header.terms) name = joined(name, std::string(t->gloss), "・");
  return name.empty() ? header.text : name;
}

bool holds_form(const Model& model) {
  for (size_t i = 1; i < model.size(); ++i)
    for (size_t j = 1; j < model[i].size(); ++j)
      if (!model[i][j].highlights.empty()) return true;
  return false;
}

std::string place_name(const Model& model, size_t row, int col) {
  const Place p = place_at(model, row, col);
  return joined(p.lead, p.rest, " ");
}

namespace {

// The places of the forms (cells outside row 0 and column 0) that `chosen` picks,
// merged; "" when there are none.
std::string places_where(const Model& model, const std::function<bool(const Cell&)>& chosen) {
  struct Group {
    bool column_leads;
    size_t header;  // the leading header's column or row
    std::string lead;
    std::vector<std::string> rests;
  };
  std::vector<Group> groups;
  for (size_t i = 1; i < model.size(); ++i) {
    for (int j = 1; j < kColumns; ++j) {
      if (!chosen(model[i][static_cast<size_t>(j)])) continue;
      Place p = place_at(model, i, j);
      if (p.lead.empty() && p.rest.empty()) continue;
      const size_t header = p.column_leads ? static_cast<size_t>(j) : i;
      auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& other) {
        return other.column_leads == p.column_leads && other.header == header;
      });
      if (g == groups.end()) g = groups.insert(groups.end(), {p.column_leads, header, p.lead, {}});
      if (!p.rest.empty() && std::find(g->rests.begin(), g->rests.end(), p.rest) == g->rests.end())
        g->rests.push_back(std::move(p.rest));
    }
  }
  // Columns before rows, each in the order of the table.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    return std::make_tuple(!a.column_leads, a.header) < std::make_tuple(!b.column_leads, b.header);
  });
  std::string places;
  for (const Group& g : groups) {
    std::string rests;
    for (const std::string& r : g.rests) rests = joined(rests, r, "／");
    places = joined(places, joined(g.lead, rests, " "), "、");
  }
  return places;
}

}  // namespace

std::string which_form_line(const Model& model, std::string_view query_word) {
  const std::string places =
      places_where(model, [](const Cell& cell) { return !cell.highlights.empty(); });
  if (places.empty()) return {};
  return normalize_spaces(query_word) + "：" + places;
}

std::vector<FormPlaces> distinct_forms(const Model& model) {
  std::vector<FormPlaces> forms;
  for (size_t i = 1; i < model.size(); ++i) {
    for (int j = 1; j < kColumns; ++j) {
      const std::string& text = model[i][static_cast<size_t>(j)].text;
      if (text.empty() || std::any_of(forms.begin(), forms.end(),
                                      [&](const FormPlaces& f) { return f.form == text; }))
        continue;
      forms.push_back(
          {text, places_where(model, [&](const Cell& cell) { return cell.text == text; })});
    }
  }
  return forms;
}

}  // namespace table
