#include "app/form_line.h"

#include <optional>
#include <utility>

#include "reader/gender.h"
#include "table/cell_text_rules.h"
#include "table/form_names.h"
#include "text/hyphenation.h"

namespace app {
namespace {

std::string_view name_of(reader::Gender gender) {
  switch (gender) {
    case reader::Gender::kMasculineAnimate:
      return "男性名詞・活動体";
    case reader::Gender::kMasculineInanimate:
      return "男性名詞・不活動体";
    case reader::Gender::kMasculine:
      return "男性名詞";
    case reader::Gender::kFeminine:
      return "女性名詞";
    case reader::Gender::kNeuter:
      return "中性名詞";
  }
  return {};
}

// The particles of a reflexive verb, as the learner types them after the infinitive
// ("podobat se", "všimnout si"). The site's base form is the infinitive alone, read
// up to the first space.
constexpr std::string_view kReflexiveParticles[] = {"se", "si"};

// `word` ("podobat se") split into the word before its reflexive particle and the
// particle; nothing when it ends in none.
std::optional<std::pair<std::string, std::string>> split_reflexive(const std::string& word) {
  const size_t space = word.rfind(' ');
  if (space == std::string::npos || space == 0) return std::nullopt;
  const std::string particle = word.substr(space + 1);
  for (std::string_view p : kReflexiveParticles)
    if (particle == p) return std::make_pair(word.substr(0, space), particle);
  return std::nullopt;
}

// Whether `word` is the base form: the particle of a reflexive verb, typed after the
// infinitive, is part of the base form compared ("podobat se" and "po-do-bat", or
// "po-do-bat se" where a page gives it whole).
bool is_base_form(std::string_view word, std::string_view base_form) {
  const std::string folded = table::prepare_query(text::without_hyphenation(base_form));
  if (folded.empty()) return false;
  const std::string typed = table::prepare_query(word);
  if (folded == typed) return true;
  const auto reflexive = split_reflexive(typed);
  return reflexive && folded == reflexive->first;
}

}  // namespace

std::string gender_name(std::string_view site_gender) {
  const std::string as_written = table::normalize_spaces(site_gender);
  if (as_written.empty()) return {};
  const std::optional<reader::NounGender> read = reader::read_gender(as_written);
  if (!read) return as_written;
  if (!read->gender) return "複数形のみの名詞";
  const std::string name(name_of(*read->gender));
  return read->plural_only ? name + "・複数形のみ" : name;
}

std::string which_form_text(const table::Model& model, std::string_view query_word,
                            std::string_view base_form) {
  const std::string word = table::normalize_spaces(query_word);
  if (model.empty() || word.empty()) return {};
  if (table::holds_form(model)) return table::which_form_line(model, word);
  if (is_base_form(word, base_form)) return {};
  return word + "：この表にはありません";
}

std::string form_line(std::string_view which_form, std::string_view site_gender) {
  const std::string gender = gender_name(site_gender);
  if (which_form.empty()) return gender;
  if (gender.empty()) return std::string(which_form);
  return std::string(which_form) + "　" + gender;
}

}  // namespace app
