#include "view/form_names.h"

#include <algorithm>
#include <tuple>

namespace view {
namespace {

bool names_a_case(const DisplayCell& header) {
  return std::any_of(header.terms.begin(), header.terms.end(),
                     [](const grammar::Term* t) { return t->kind == grammar::Kind::kCase; });
}

// The two header names of a place, the leading one first, and whether the column
// header leads (a case row: the number comes first).
struct Place {
  std::string lead;
  std::string rest;
  bool column_leads;
};

Place place_at(const std::vector<DisplayRow>& model, size_t row, int col) {
  const DisplayCell& row_header = model[row][0];
  std::string row_name = header_name(row_header);
  std::string col_name = header_name(model[0][static_cast<size_t>(col)]);
  if (names_a_case(row_header)) return {std::move(col_name), std::move(row_name), true};
  return {std::move(row_name), std::move(col_name), false};
}

std::string joined(const std::string& a, const std::string& b, std::string_view between) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + std::string(between) + b;
}

}  // namespace

std::string header_name(const DisplayCell& header) {
  std::string name;
  for (const grammar::Term* t : header.terms) name = joined(name, std::string(t->gloss), "・");
  return name.empty() ? header.text : name;
}

bool holds_form(const std::vector<DisplayRow>& model) {
  for (size_t i = 1; i < model.size(); ++i)
    for (size_t j = 1; j < model[i].size(); ++j)
      if (!model[i][j].highlights.empty()) return true;
  return false;
}

std::string place_name(const std::vector<DisplayRow>& model, size_t row, int col) {
  const Place p = place_at(model, row, col);
  return joined(p.lead, p.rest, " ");
}

std::string which_form_line(const std::vector<DisplayRow>& model, std::string_view query_word) {
  struct Group {
    bool column_leads;
    size_t header;  // the leading header's column or row
    std::string lead;
    std::vector<std::string> rests;
  };
  std::vector<Group> groups;
  for (size_t i = 1; i < model.size(); ++i) {
    for (int j = 1; j < kMaxCols; ++j) {
      if (model[i][static_cast<size_t>(j)].highlights.empty()) continue;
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
  if (groups.empty()) return {};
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
  return normalize_spaces(query_word) + "：" + places;
}

}  // namespace view
