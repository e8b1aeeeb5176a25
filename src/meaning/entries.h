// What the two dictionaries' entries hold, read from their text. Pure.
//
//   English-Czech (FreeDict eng-ces), one translation per entry:
//     "brook <n>\npotok\n", "eat\n [dět] papat\n", "abandon <v>\nvzdát se\n   Note: čeho\n"
//   English-Japanese (FreeDict eng-jpn, from Wiktionary), senses with a gloss each:
//     "horse /hɔːs/ <n>\n馬, ウマ, うま\nmembers of the species Equus ferus\n"
//     "eye /aɪ/ <n>\n1. 針穴, 目\nhole in needle\n2. 目, 台風の目\nof a hurricane\n"
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meaning/part_of_speech.h"

namespace meaning {

// "<n>" -> noun, "<v>" verb, "<adj>" adjective, "<adv>" adverb, "<pn>" proper noun,
// "<pron>" pronoun, "<num>" numeral; another tag is kOther, none kUnknown.
PartOfSpeech part_of_speech_of_tag(std::string_view tag);

struct HeadLine {
  std::string_view headword;
  PartOfSpeech part_of_speech = PartOfSpeech::kUnknown;
};

// The first line of an entry: the headword, up to a pronunciation ("/.../") or the
// closing part-of-speech tag, trimmed.
HeadLine read_head_line(std::string_view line);

struct CzechTranslation {
  std::string_view text;  // without its labels, trimmed; empty when there is none
  bool marked = false;    // labelled as colloquial, slang, dated, figurative or of a field
};

// The translation in an English-Czech entry's second line ("[hovor] ženská").
CzechTranslation read_czech_translation(std::string_view line);

struct JapaneseSense {
  std::vector<std::string> words;  // usable Japanese words, in the entry's order
  bool marked = false;             // the gloss names a field or a register ("(computing) ...")
};

struct JapaneseEntry {
  PartOfSpeech part_of_speech = PartOfSpeech::kUnknown;
  std::vector<JapaneseSense> senses;
};

// An English-Japanese entry. Lines after the head line alternate: Japanese words
// (", " between them, optionally numbered "2. "), then the sense's English gloss.
// A word is usable when it holds kana or kanji and does not start with a character
// no Japanese word starts with (a long-vowel mark, a small kana): the data holds
// words cut at their start.
JapaneseEntry read_japanese_entry(std::string_view entry);

// Whether `word` is written in kana alone (with the long-vowel mark).
bool is_kana_only(std::string_view word);

}  // namespace meaning
