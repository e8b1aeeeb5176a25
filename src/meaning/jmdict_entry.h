// One entry of Debian's JMdict conversion (dict-freedict-jpn-eng, JMdict of
// 2016 in dictd form), read from its text. Pure.
//
// An entry is a head line, then its senses:
//   " [ichi1]  [news1]  [nf03]  犬 /…/, 狗 /…/,  [ichi1]  [news1]  [nf03] いぬ /…/"
//   "1. (noun (common) (futsuumeishi))"       a sense number, a part of speech
//   "dog (Canis (lupus) familiaris)"          the sense's glosses, ", " between them
//   "3."
//   "         Note: derogatoryloser, asshole" a label, glued to the gloss after it
// The head line lists the written forms, then the readings, each after its
// commonness marks and notes ("(word containing irregular kanji usage)"). A part
// of speech holds for the senses after it until another is named. The labels are
// JMdict's own texts, read from a closed list: a sense with a label outside it is
// left out, as are senses labelled slang, vulgar, derogatory, archaic, obsolete,
// obscure, rare or sensitive and senses of names or archaic word classes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "meaning/part_of_speech.h"

namespace meaning {

struct JmdictForm {
  std::string text;
  bool kana = false;         // written in kana alone (a reading)
  bool irregular = false;    // an irregular or out-dated spelling
  bool common = false;       // news1, ichi1, spec1 or gai1
  bool less_common = false;  // news2, ichi2, spec2 or gai2
  int frequency_rank = 0;    // nfXX: the XXth 500 words of the newspaper list; 0 when unmarked
};

struct JmdictSense {
  PartsOfSpeech parts = 0;
  bool left_out = false;    // a label or word class that never shows, see above
  bool kana_alone = false;  // "word usually written using kana alone"
  bool respectful = false;  // honorific, humble or polite language ("おっしゃる" for "say")
  std::vector<std::string> glosses;  // as written, cross references taken out
};

struct JmdictEntry {
  std::vector<JmdictForm> forms;
  std::vector<JmdictSense> senses;
};

JmdictEntry read_jmdict_entry(std::string_view entry);

// How common the entry's best form is, from JMdict's marks: 1 for a common word
// (news1, ichi1, spec1, gai1), 0.6 for a less common one, 0.3 without marks, and up
// to 0.15 more for a high place in the newspaper list.
double entry_commonness(const JmdictEntry& entry);

// The form a learner should see for `sense`: the first regular written form, or
// the first regular reading when the sense is usually written in kana or the entry
// has no written form; "" when the entry has no forms.
std::string shown_form(const JmdictEntry& entry, const JmdictSense& sense);

// A gloss as an English headword would be written: cross references and
// parenthesised remarks taken out ("dog (Canis (lupus) familiaris)" -> "dog"), a
// verb's "to " taken off when the sense is a verb, ASCII letters in lower case.
std::string gloss_key(std::string_view gloss, PartsOfSpeech parts);

// Whether the text is written in katakana alone (with "ー" and "・").
bool is_katakana_only(std::string_view word);
// Whether the text is written in kana alone (hiragana, katakana, "ー").
bool is_kana_word(std::string_view word);

}  // namespace meaning
