#include "reader/gender.h"

#include <string>

#include "text/utf8.h"
#include "text/white_space.h"

namespace reader {
namespace {

constexpr std::string_view kPluralOnly = "pomn.";

struct Abbreviation {
  std::string_view site;
  Gender gender;
};

constexpr Abbreviation kGenders[] = {
    {"m. živ.", Gender::kMasculineAnimate},
    {"m. neživ.", Gender::kMasculineInanimate},
    {"m.", Gender::kMasculine},
    {"ž.", Gender::kFeminine},
    {"s.", Gender::kNeuter},
};

std::optional<Gender> gender_of(std::string_view part) {
  for (const Abbreviation& a : kGenders)
    if (a.site == part) return a.gender;
  return std::nullopt;
}

// `part` trimmed, each inner run of white space (no-break spaces included) one space.
std::string with_single_spaces(std::string_view part) {
  const std::string_view trimmed = text::trim_white_space(part);
  std::string out;
  bool in_space = false;
  text::for_each_code_point(trimmed, [&](UChar32 c, size_t begin, size_t end) {
    if (c >= 0 && text::is_white_space(c)) {
      in_space = true;
      return true;
    }
    if (in_space) out += ' ';
    in_space = false;
    out.append(trimmed.substr(begin, end - begin));
    return true;
  });
  return out;
}

}  // namespace

std::optional<NounGender> read_gender(std::string_view site_gender) {
  if (text::trim_white_space(site_gender).empty()) return std::nullopt;
  NounGender read;
  for (size_t start = 0;;) {
    const size_t comma = site_gender.find(',', start);
    const std::string part = with_single_spaces(site_gender.substr(start, comma - start));
    if (part == kPluralOnly && !read.plural_only) {
      read.plural_only = true;
    } else if (const std::optional<Gender> g = gender_of(part); g && !read.gender) {
      read.gender = g;
    } else {
      return std::nullopt;
    }
    if (comma == std::string_view::npos) return read;
    start = comma + 1;
  }
}

table::PageGender page_gender(std::string_view site_gender) {
  const std::optional<NounGender> read = read_gender(site_gender);
  return {!text::trim_white_space(site_gender).empty(), read ? read->gender : std::nullopt};
}

}  // namespace reader
