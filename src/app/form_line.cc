#include "app/form_line.h"

#include <vector>

#include "view/cell_text_rules.h"

namespace app {
namespace {

constexpr std::string_view kPluralOnly = "pomn.";

struct GenderName {
  std::string_view site;
  std::string_view name;
};

constexpr GenderName kGenders[] = {
    {"m. živ.", "男性名詞・活動体"},
    {"m. neživ.", "男性名詞・不活動体"},
    {"m.", "男性名詞"},
    {"ž.", "女性名詞"},
    {"s.", "中性名詞"},
};

std::string_view known_gender(std::string_view part) {
  for (const GenderName& g : kGenders)
    if (g.site == part) return g.name;
  return {};
}

// The value's parts between commas, each with its spaces normalised.
std::vector<std::string> parts_of(std::string_view value) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t comma = value.find(',', start);
    parts.push_back(view::normalize_spaces(value.substr(start, comma - start)));
    if (comma == std::string_view::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

std::string gender_name(std::string_view site_gender) {
  const std::string as_written = view::normalize_spaces(site_gender);
  if (as_written.empty()) return {};
  std::string_view gender;
  bool plural_only = false;
  for (const std::string& part : parts_of(as_written)) {
    if (part == kPluralOnly && !plural_only) {
      plural_only = true;
    } else if (std::string_view name = known_gender(part); !name.empty() && gender.empty()) {
      gender = name;
    } else {
      return as_written;
    }
  }
  if (gender.empty()) return "複数形のみの名詞";
  return plural_only ? std::string(gender) + "・複数形のみ" : std::string(gender);
}

std::string form_line(std::string_view which_form, std::string_view site_gender) {
  const std::string gender = gender_name(site_gender);
  if (which_form.empty()) return gender;
  if (gender.empty()) return std::string(which_form);
  return std::string(which_form) + "　" + gender;
}

}  // namespace app
