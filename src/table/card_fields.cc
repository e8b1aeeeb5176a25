#include "table/card_fields.h"

#include <algorithm>
#include <array>
#include <utility>

#include "table/form_names.h"
#include "text/hyphenation.h"

namespace table {
namespace {

std::string key_of(const CardSource& s) {
  std::string key(s.form);
  key += "｜";
  key += s.base.empty() ? std::string(s.words.word) : std::string(s.base);
  if (!s.words.entry_id.empty()) {
    key += "·";
    key += s.words.entry_id;
  }
  return key;
}

std::string form_of(const CardSource& s) { return std::string(s.form); }
std::string base_of(const CardSource& s) { return std::string(s.base); }
std::string places_of(const CardSource& s) { return std::string(s.places); }
std::string gender_of(const CardSource& s) { return std::string(s.words.gender); }
std::string model_of(const CardSource& s) { return std::string(s.words.model); }
std::string meaning_of(const CardSource& s) { return std::string(s.words.meaning); }

std::string pronunciation_of(const CardSource& s) {
  return s.words.pronunciation_of ? s.words.pronunciation_of(s.form) : std::string();
}

// Anki plays a field's "[sound:name]" where the card shows it.
std::string sound_of(const CardSource& s) {
  const std::string file = s.words.sound_file_of ? s.words.sound_file_of(s.form) : std::string();
  return file.empty() ? std::string() : "[sound:" + file + "]";
}

using F = CardFace;

constexpr std::array<CardField, 9> kCardFields = {{
    {kKeyField, "key", "", F::kNone, "", 1, key_of},
    {kFormField, "form", "cs", F::kForm, "", 1, form_of},
    {"原形", "base", "cs", F::kRest, "", 1, base_of},
    {"場所", "places", "ja", F::kRest, "：", 1, places_of},
    {"性", "gender", "ja", F::kRest, "／", 1, gender_of},
    {"型", "model", "ja", F::kRest, "／", 1, model_of},
    {"意味", "meaning", "ja", F::kRest, "／", 1, meaning_of},
    {"発音", "ipa", "", F::kForm, " ", 1, pronunciation_of},
    {kSoundField, "sound", "", F::kForm, "", 1, sound_of},
}};

const std::string kNoValue;

}  // namespace

std::span<const CardField> card_fields() { return kCardFields; }

int card_fields_version() {
  int version = 0;
  for (const CardField& f : kCardFields) version = std::max(version, f.since);
  return version;
}

const std::string& Card::operator[](std::string_view name) const {
  for (size_t i = 0; i < kCardFields.size() && i < values.size(); ++i)
    if (kCardFields[i].name == name) return values[i];
  return kNoValue;
}

std::string face_text(const Card& card, CardFace face) {
  std::string text;
  for (size_t i = 0; i < kCardFields.size() && i < card.values.size(); ++i) {
    const CardField& field = kCardFields[i];
    if (field.face != face || card.values[i].empty()) continue;
    if (!text.empty()) text += field.joiner;
    text += card.values[i];
  }
  return text;
}

std::vector<Card> cards(const Model& model, const CardWords& words) {
  const std::string base = text::without_hyphenation(words.base_form);
  std::vector<Card> out;
  for (const FormPlaces& f : distinct_forms(model)) {
    const CardSource source{f.form, f.places, base, words};
    Card card;
    card.values.reserve(kCardFields.size());
    for (const CardField& field : kCardFields) card.values.push_back(field.fill(source));
    if (!face_text(card, CardFace::kRest).empty()) out.push_back(std::move(card));
  }
  return out;
}

}  // namespace table
