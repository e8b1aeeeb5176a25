// A noun's gender in the site's words: the abbreviations its pages write after the
// label "rod:" ("m. živ.", "m. neživ.", "m.", "ž.", "s."), and "pomn." for a noun
// used only in the plural, read into the grammar's genders (grammar/gender.h). The
// site's words live here; their Japanese names live with the window
// (app/form_line.h).
#pragma once

#include <optional>
#include <string_view>

#include "grammar/gender.h"
#include "table/model_word.h"

namespace reader {

// "m. živ." kMasculineAnimate, "m. neživ." kMasculineInanimate, "m." kMasculine,
// "ž." kFeminine, "s." kNeuter.
using Gender = grammar::Gender;

struct NounGender {
  std::optional<Gender> gender;  // none for "pomn." alone
  bool plural_only = false;      // "pomn."
};

// The value extract_gender gives, read: comma-separated parts, each with its white
// space trimmed and inner runs of white space taken as one space: at most one gender
// and at most one "pomn.", in either order ("ž., pomn.", "pomn., s."). Nothing when
// the value is empty or holds any other part ("m./ž.", "ž., hovor.", "m. živ., ž.",
// "m.neživ."): the window then shows it as the site wrote it.
std::optional<NounGender> read_gender(std::string_view site_gender);

// What the value says of the gender, as the model word asks (table/model_word.h):
// named when the value is not blank, with the gender when it can be read and names
// one (not for "pomn." alone).
table::PageGender page_gender(std::string_view site_gender);

}  // namespace reader
