#include "app/meaning_line.h"

#include "meaning/site_notes.h"

namespace app {
namespace {

std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string out;
  for (const std::string& w : words) {
    if (!out.empty()) out += separator;
    out += w;
  }
  return out;
}

}  // namespace

std::string meaning_field(const meaning::Meaning& m) {
  if (m.english.empty()) return {};
  const std::string english = joined(m.english, ", ");
  if (m.japanese.empty()) return english;
  return joined(m.japanese, "・") + "（" + english + "）";
}

std::string meaning_line(const meaning::Meaning& m) {
  if (m.english.empty()) return {};
  if (m.japanese.empty()) return "意味（英語）：" + meaning_field(m);
  return (m.japanese_from_word_list ? "意味（英語経由の参考訳）：" : "意味：") + meaning_field(m);
}

std::string candidate_tooltip(std::string_view site_note, const meaning::Meaning& m) {
  const std::string note = meaning::note_in_japanese(site_note);
  const std::string line = meaning_line(m);
  if (note.empty()) return line;
  if (line.empty()) return note;
  return note + "\n" + line;
}

meaning::PartOfSpeech part_of_speech_for(table::WordClass word_class, std::string_view base_form,
                                         bool has_gender) {
  switch (word_class) {
    case table::WordClass::kVerb:
      return meaning::PartOfSpeech::kVerb;
    case table::WordClass::kNoun:
      return meaning::PartOfSpeech::kNoun;
    case table::WordClass::kAdjective:
      return meaning::PartOfSpeech::kAdjective;
    case table::WordClass::kOtherDeclined:
      return meaning::PartOfSpeech::kDeclined;
    case table::WordClass::kUnknown:
      break;
  }
  return meaning::guess_part_of_speech(base_form, has_gender);
}

std::string candidate_word(std::string_view label) {
  while (!label.empty() && label.back() >= '0' && label.back() <= '9') label.remove_suffix(1);
  return std::string(label);
}

}  // namespace app
