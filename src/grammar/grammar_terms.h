// The grammar vocabulary: every Czech grammar term that the site's tables use as a
// heading, with its kind and its Japanese gloss. The one home of these words: the
// reader recognises declension and conjugation tables by the terms' marks, the table
// model (table/) glosses cells by their patterns and names a form's place by their
// kinds and glosses. Constant data only; no toolkit, no ICU.
//
// A new term is one more row of kTerms; a gloss reworded is one string changed there,
// and everything derived from it (the cells, the which-form line, the flashcard
// lines, the column sizer's widest sample) follows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace grammar {

// What a term names. The which-form line orders a place by it: number before case,
// anything else before number.
enum class Kind {
  kCase,
  kNumber,
  kPerson,
  kMood,
  kParticiple,
  kTransgressive,
  kVerbalNoun,
};

struct Term {
  Kind kind;
  // The term in full as a heading writes it, lower case ("příčestí činné").
  std::string_view written;
  // The lower-case word by which a table is recognised ("příčestí"); it stands in
  // `written`, and several terms may share it.
  std::string_view mark;
  // Where a cell names the term, in the usual notation ("\b" word boundary, "\s" white
  // space, "\d" decimal digit), matched case-insensitively; it matches `written`.
  std::string_view pattern;
  // The Japanese gloss shown after the term; it holds no "$" or "\".
  std::string_view gloss;
};

// In the order the glosses are applied to a cell.
inline constexpr Term kTerms[] = {
    {Kind::kNumber, "jednotné číslo", "jednotné číslo", R"(\bjednotné\s+číslo\b)", "単数"},
    {Kind::kNumber, "množné číslo", "množné číslo", R"(\bmnožné\s+číslo\b)", "複数"},
    {Kind::kCase, "1. pád", "1. pád", R"(\b1\.\s*pád\b)", "１格・主格"},
    {Kind::kCase, "2. pád", "2. pád", R"(\b2\.\s*pád\b)", "２格・生格"},
    {Kind::kCase, "3. pád", "3. pád", R"(\b3\.\s*pád\b)", "３格・与格"},
    {Kind::kCase, "4. pád", "4. pád", R"(\b4\.\s*pád\b)", "４格・対格"},
    {Kind::kCase, "5. pád", "5. pád", R"(\b5\.\s*pád\b)", "５格・呼格"},
    {Kind::kCase, "6. pád", "6. pád", R"(\b6\.\s*pád\b)", "６格・前置格"},
    {Kind::kCase, "7. pád", "7. pád", R"(\b7\.\s*pád\b)", "７格・造格"},
    {Kind::kPerson, "1. osoba", "1. osoba", R"(\b1\.\s*osoba\b)", "1人称"},
    {Kind::kPerson, "2. osoba", "2. osoba", R"(\b2\.\s*osoba\b)", "2人称"},
    {Kind::kPerson, "3. osoba", "3. osoba", R"(\b3\.\s*osoba\b)", "3人称"},
    {Kind::kMood, "rozkazovací způsob", "rozkazovací způsob", R"(\brozkazovací\s+způsob\b)",
     "命令形"},
    {Kind::kParticiple, "příčestí činné", "příčestí", R"(\bpříčestí\s+činné\b)",
     "能動分詞・過去形"},
    {Kind::kParticiple, "příčestí trpné", "příčestí", R"(\bpříčestí\s+trpné\b)", "受動分詞"},
    {Kind::kTransgressive, "přechodník přítomný, m.", "přechodník",
     R"(\bpřechodník\s+přítomný,\s*m\.)", "副動詞現在男性形"},
    {Kind::kTransgressive, "přechodník přít., m.", "přechodník", R"(\bpřechodník\s+přít\.,\s*m\.)",
     "副動詞現在男性形"},
    {Kind::kTransgressive, "přechodník přítomný, ž. + s.", "přechodník",
     R"(\bpřechodník\s+přítomný,\s*ž\.\s*\+\s*s\.)", "副動詞現在女性・中性形"},
    {Kind::kTransgressive, "přechodník přít., ž. + s.", "přechodník",
     R"(\bpřechodník\s+přít\.,\s*ž\.\s*\+\s*s\.)", "副動詞現在女性・中性形"},
    {Kind::kTransgressive, "přechodník minulý, m.", "přechodník", R"(\bpřechodník\s+minulý,\s*m\.)",
     "副動詞過去男性形"},
    {Kind::kTransgressive, "přechodník min., m.", "přechodník", R"(\bpřechodník\s+min\.,\s*m\.)",
     "副動詞過去男性形"},
    {Kind::kTransgressive, "přechodník minulý, ž. + s.", "přechodník",
     R"(\bpřechodník\s+minulý,\s*ž\.\s*\+\s*s\.)", "副動詞過去女性・中性形"},
    {Kind::kTransgressive, "přechodník min., ž. + s.", "přechodník",
     R"(\bpřechodník\s+min\.,\s*ž\.\s*\+\s*s\.)", "副動詞過去女性・中性形"},
    {Kind::kVerbalNoun, "verbální substantivum", "verbální", R"(\bverbální\s+substantivum\b)",
     "動名詞"},
};

// The term written so, found when the program is compiled: a name that no row has
// does not compile.
consteval const Term& term(std::string_view written) {
  for (const Term& t : kTerms)
    if (t.written == written) return t;
  throw std::logic_error("no such grammar term");
}

namespace detail {

consteval size_t count_marks() {
  size_t n = 0;
  for (size_t i = 0; i < std::size(kTerms); ++i) {
    bool seen = false;
    for (size_t j = 0; j < i; ++j) seen = seen || kTerms[j].mark == kTerms[i].mark;
    if (!seen) ++n;
  }
  return n;
}

template <size_t N>
consteval std::array<std::string_view, N> collect_marks() {
  std::array<std::string_view, N> marks{};
  size_t n = 0;
  for (const Term& t : kTerms)
    if (std::find(marks.begin(), marks.begin() + n, t.mark) == marks.begin() + n)
      marks[n++] = t.mark;
  return marks;
}

}  // namespace detail

// The different marks, in the order of kTerms: the words by which the reader
// recognises a table.
inline constexpr auto kMarks = detail::collect_marks<detail::count_marks()>();

}  // namespace grammar
