#include "meaning/site_notes.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "text/white_space.h"

namespace meaning {
namespace {

constexpr SiteNote kNotes[] = {
    {"podstatné jméno", "名詞", PartOfSpeech::kNoun},
    {"podst. jm.", "名詞", PartOfSpeech::kNoun},
    {"přídavné jméno", "形容詞", PartOfSpeech::kAdjective},
    {"příd. jm.", "形容詞", PartOfSpeech::kAdjective},
    {"sloveso", "動詞", PartOfSpeech::kVerb},
    {"příslovce", "副詞", PartOfSpeech::kAdverb},
    {"zájmeno", "代名詞", PartOfSpeech::kPronoun},
    {"číslovka", "数詞", PartOfSpeech::kNumeral},
    {"předložka", "前置詞", PartOfSpeech::kOther},
    {"spojka", "接続詞", PartOfSpeech::kOther},
    {"částice", "小辞", PartOfSpeech::kOther},
    {"citoslovce", "間投詞", PartOfSpeech::kOther},
    {"vlastní jméno", "固有名詞", PartOfSpeech::kProperNoun},
    {"zkratka", "略語", PartOfSpeech::kOther},
};

// Parentheses and white space around the note taken off.
std::string_view bare(std::string_view note) {
  note = text::trim_white_space(note);
  while (note.size() >= 2 && note.front() == '(' && note.back() == ')')
    note = text::trim_white_space(note.substr(1, note.size() - 2));
  return note;
}

// Lower case, white space runs as one space.
std::string folded(std::string_view note) {
  std::string lower;
  icu::UnicodeString::fromUTF8(icu::StringPiece(note.data(), static_cast<int32_t>(note.size())))
      .toLower(icu::Locale("cs"))
      .toUTF8String(lower);
  // The no-break space, which pages put between words, counts as a space.
  for (size_t at; (at = lower.find("\u00a0")) != std::string::npos;) lower.replace(at, 2, " ");
  std::string out;
  bool space = false;
  for (char c : lower) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

}  // namespace

const SiteNote* known_note(std::string_view note) {
  const std::string key = folded(bare(note));
  for (const SiteNote& n : kNotes)
    if (n.czech == key) return &n;
  return nullptr;
}

std::string note_in_japanese(std::string_view note) {
  if (const SiteNote* n = known_note(note)) return std::string(n->japanese);
  return std::string(bare(note));
}

PartOfSpeech part_of_speech_of_note(std::string_view note) {
  const SiteNote* n = known_note(note);
  return n ? n->part_of_speech : PartOfSpeech::kUnknown;
}

}  // namespace meaning
