#include "app/model_line.h"

#include "app/form_line.h"
#include "grammar/grammar_terms.h"
#include "grammar/model_terms.h"
#include "reader/gender.h"

namespace app {
namespace {

constexpr std::string_view kIrregularTooltip = "この表は、どの型の語尾にも合いません";

std::string endings(const grammar::Slot& slot) {
  std::string out;
  for (const grammar::Ending& e : slot.all()) {
    if (!e.after_one_of.empty()) continue;  // a few stems' own (hoteli), not the model's
    if (!out.empty()) out += ", ";
    if (e.text.empty()) {
      out += grammar::kNoEnding;
    } else {
      out += "-";
      out += e.text;
    }
  }
  return out;
}

template <typename Slots>
std::string number_line(std::string_view number, const Slots& slots) {
  std::string out(number);
  out += "：";
  for (size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) out += "／";
    out += endings(slots[i]);
  }
  return out;
}

}  // namespace

table::ModelWord shown_model_word(const table::Model& model, std::string_view base_form,
                                  std::string_view site_gender) {
  return table::model_word(model, base_form, reader::page_gender(site_gender));
}

std::string model_line(const table::ModelWord& word, std::string_view site_gender) {
  return table::model_text(word, word.model && word.model->gender ? gender_name(site_gender) : "");
}

std::string model_tooltip(const table::ModelWord& word) {
  if (word.irregular) return std::string(kIrregularTooltip);
  if (!word.model) return {};
  constexpr std::string_view kSingular = grammar::term("jednotné číslo").gloss;
  constexpr std::string_view kPlural = grammar::term("množné číslo").gloss;
  std::string out = table::model_name(word);
  if (const grammar::Conjugation* c = word.model->conjugation) {
    out += "の語尾（1人称〜3人称）\n";
    out += number_line(kSingular, c->singular) + "\n";
    out += number_line(kPlural, c->plural) + "\n";
    out += std::string(grammar::kInfinitive) + "：" + endings(c->infinitive) + "　";
    out += std::string(grammar::term("příčestí činné").gloss) + "：" + endings(c->past);
    return out;
  }
  const grammar::Declension& d = word.declension ? *word.declension : word.model->declensions[0];
  out += "の語尾（１格〜７格）\n";
  out += number_line(kSingular, d.singular) + "\n";
  out += number_line(kPlural, d.plural);
  return out;
}

}  // namespace app
