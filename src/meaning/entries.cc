#include "meaning/entries.h"

#include "text/utf8.h"
#include "text/white_space.h"

namespace meaning {
namespace {

// Labels of the English-Czech data that mark a translation a learner should not
// meet first: registers ("hovor" colloquial, "slang", "vulg", "zast" dated, "bás"
// poetic, "přen" figurative, "dět" nursery) and every field label ("eko", "mat",
// "med", ...). Only one label is no mark: none.
bool is_marking_label(std::string_view label) { return !label.empty(); }

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "12. " at the start of a Japanese line.
std::string_view without_sense_number(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && is_digit(line[i])) ++i;
  if (i > 0 && i < line.size() && line[i] == '.') line.remove_prefix(i + 1);
  return text::trim_white_space(line);
}

// A sense number the data left at a line's end ("れる 2.").
std::string_view without_trailing_number(std::string_view word) {
  word = text::trim_white_space(word);
  if (!word.empty() && word.back() == '.') {
    size_t i = word.size() - 1;
    while (i > 0 && is_digit(word[i - 1])) --i;
    if (i < word.size() - 1 && (i == 0 || word[i - 1] == ' '))
      word = text::trim_white_space(word.substr(0, i));
  }
  return word;
}

bool is_kana(char32_t c) { return (c >= 0x3041 && c <= 0x309F) || (c >= 0x30A0 && c <= 0x30FF); }
bool is_kanji(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || c == 0x3005 ||
         (c >= 0xF900 && c <= 0xFAFF);
}
bool is_small_kana(char32_t c) {
  for (char32_t s : U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ")
    if (c == s) return true;
  return false;
}

bool is_usable_japanese(std::string_view word) {
  bool first = true;
  bool japanese = false;
  bool usable = true;
  text::for_each_code_point(word, [&](int32_t c, size_t, size_t) {
    if (c < 0) {
      usable = false;
      return false;
    }
    const auto cp = static_cast<char32_t>(c);
    if (first && (cp == U'ー' || is_small_kana(cp))) {
      usable = false;
      return false;
    }
    first = false;
    japanese = japanese || is_kana(cp) || is_kanji(cp);
    return true;
  });
  return usable && japanese;
}

// A gloss that names a field or a register before its sense.
bool is_marked_gloss(std::string_view gloss) {
  gloss = text::trim_white_space(gloss);
  if (gloss.starts_with("(")) return true;
  const size_t colon = gloss.find(": ");
  return colon != std::string_view::npos && colon < 16 &&
         gloss.substr(0, colon).find(' ') == std::string_view::npos;
}

}  // namespace

PartOfSpeech part_of_speech_of_tag(std::string_view tag) {
  if (tag.empty()) return PartOfSpeech::kUnknown;
  if (tag == "n") return PartOfSpeech::kNoun;
  if (tag == "v") return PartOfSpeech::kVerb;
  if (tag == "adj") return PartOfSpeech::kAdjective;
  if (tag == "adv") return PartOfSpeech::kAdverb;
  if (tag == "pn") return PartOfSpeech::kProperNoun;
  if (tag == "pron") return PartOfSpeech::kPronoun;
  if (tag == "num" || tag == "numeral") return PartOfSpeech::kNumeral;
  return PartOfSpeech::kOther;
}

HeadLine read_head_line(std::string_view line) {
  HeadLine head;
  line = text::trim_white_space(line);
  if (line.ends_with(">")) {
    const size_t open = line.rfind('<');
    if (open != std::string_view::npos) {
      head.part_of_speech = part_of_speech_of_tag(line.substr(open + 1, line.size() - open - 2));
      line = text::trim_white_space(line.substr(0, open));
    }
  }
  // A pronunciation ("/blˈast/", "//bɹʊk//") follows the headword after a space.
  if (const size_t slash = line.find(" /"); slash != std::string_view::npos)
    line = line.substr(0, slash);
  head.headword = text::trim_white_space(line);
  return head;
}

CzechTranslation read_czech_translation(std::string_view line) {
  CzechTranslation out;
  line = text::trim_white_space(line);
  while (line.starts_with("[")) {
    const size_t close = line.find(']');
    if (close == std::string_view::npos) break;
    out.marked = out.marked || is_marking_label(text::trim_white_space(line.substr(1, close - 1)));
    line = text::trim_white_space(line.substr(close + 1));
  }
  out.text = line;
  return out;
}

JapaneseEntry read_japanese_entry(std::string_view entry) {
  JapaneseEntry out;
  const std::vector<std::string_view> lines = split_lines(entry);
  if (lines.empty()) return out;
  out.part_of_speech = read_head_line(lines[0]).part_of_speech;
  for (size_t i = 1; i < lines.size(); i += 2) {
    JapaneseSense sense;
    std::string_view words = without_sense_number(lines[i]);
    while (!words.empty()) {
      const size_t comma = words.find(", ");
      const std::string_view word = without_trailing_number(words.substr(0, comma));
      if (is_usable_japanese(word)) sense.words.emplace_back(word);
      if (comma == std::string_view::npos) break;
      words.remove_prefix(comma + 2);
    }
    if (i + 1 < lines.size()) sense.marked = is_marked_gloss(lines[i + 1]);
    if (!sense.words.empty()) out.senses.push_back(std::move(sense));
  }
  return out;
}

bool is_kana_only(std::string_view word) {
  bool kana = true;
  text::for_each_code_point(word, [&](int32_t c, size_t, size_t) {
    kana = c >= 0 && is_kana(static_cast<char32_t>(c));
    return kana;
  });
  return kana && !word.empty();
}

}  // namespace meaning
