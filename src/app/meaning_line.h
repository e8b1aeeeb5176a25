// The meaning line under the lemma line, a candidate button's tooltip and the
// flashcard field: texts made from a word's meaning, and the part of speech the
// line asks the meaning for. Pure; no toolkit.
//
// Japanese words from JMdict are the meaning; those of the English-Japanese word
// list, taken only where JMdict has none, are called a reference translation
// through English.
#pragma once

#include <string>
#include <string_view>

#include "meaning/meaning_finder.h"
#include "table/word_class.h"

namespace app {

// "意味：小川・流れ（brook, creek, stream）"; from the word list
// "意味（英語経由の参考訳）：プラハ（Prague）"; with English words only
// "意味（英語）：brook, creek"; "" for no meaning.
std::string meaning_line(const meaning::Meaning& m);

// The meaning for a flashcard: "小川・流れ（brook, creek, stream）", "brook, creek"
// with English only; "" for no meaning.
std::string meaning_field(const meaning::Meaning& m);

// A candidate button's tooltip: the site's note in Japanese ("動詞"; an unknown note
// as written) and the meaning line, one under the other; either may be missing.
std::string candidate_tooltip(std::string_view site_note, const meaning::Meaning& m);

// The part of speech the meaning line asks for: what the table shows its word to be
// (persons a verb; cases a noun, an adjective, or kDeclined for a pronoun, a numeral
// or a noun whose page names no gender), else what the base form's shape tells
// (meaning::guess_part_of_speech).
meaning::PartOfSpeech part_of_speech_for(table::WordClass word_class, std::string_view base_form,
                                         bool has_gender);

// The word a candidate's label names: the label without the homonym number joined
// to it ("jet2" -> "jet").
std::string candidate_word(std::string_view label);

}  // namespace app
