#include "view/table_export.h"

#include <algorithm>

#include "view/form_names.h"

namespace view {
namespace {

std::string on_one_line(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

}  // namespace

std::string table_as_tsv(const std::vector<DisplayRow>& model) {
  std::string out;
  for (const DisplayRow& row : model) {
    for (int j = 0; j < kMaxCols; ++j) {
      if (j > 0) out += '\t';
      out += on_one_line(row[static_cast<size_t>(j)].text);
    }
    out += '\n';
  }
  return out;
}

std::string flashcard_lines(const std::vector<DisplayRow>& model, std::string_view base_form,
                            std::string_view meaning) {
  const std::string meaning_field = on_one_line(meaning);
  std::string base = on_one_line(base_form);
  std::erase(base, '-');
  std::string out;
  for (size_t i = 1; i < model.size(); ++i) {
    for (int j = 1; j < kMaxCols; ++j) {
      const std::string& form = model[i][static_cast<size_t>(j)].text;
      if (form.empty()) continue;
      const std::string place = on_one_line(place_name(model, i, j));
      out += on_one_line(form);
      out += '\t';
      out += base;
      if (!base.empty() && !place.empty()) out += ": ";
      out += place;
      if (!meaning_field.empty()) {
        out += '\t';
        out += meaning_field;
      }
      out += '\n';
    }
  }
  return out;
}

size_t line_count(std::string_view lines) { return static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n')); }

}  // namespace view
