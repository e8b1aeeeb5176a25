#include "grammar/grammar_terms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace grammar {
namespace {

TEST(GrammarTerms, TableShape) {
  ASSERT_EQ(std::size(kTerms), 24u);
  // Rules 3-9 gloss with full-width digits 1-7, rules 10-12 with ASCII digits 1-3.
  const char* full_width[] = {"１", "２", "３", "４", "５", "６", "７"};
  for (int i = 0; i < 7; ++i) {
    const std::string_view g = kTerms[2 + i].gloss;
    EXPECT_EQ(g.substr(0, 3), full_width[i]) << "rule " << 3 + i;
  }
  for (int i = 0; i < 3; ++i) {
    const std::string_view g = kTerms[9 + i].gloss;
    EXPECT_EQ(g.substr(0, 1), std::string(1, static_cast<char>('1' + i))) << "rule " << 10 + i;
  }
  // The dot of the glosses is U+30FB, never a look-alike.
  for (const auto& r : kTerms) {
    EXPECT_EQ(std::string(r.gloss).find("\u00B7"), std::string::npos) << r.gloss;
    EXPECT_EQ(std::string(r.gloss).find("\uFF65"), std::string::npos) << r.gloss;
  }
  EXPECT_EQ(kTerms[2].gloss, "\uFF11\u683C\u30FB\u4E3B\u683C");
}

TEST(GrammarTerms, EveryMarkStandsInItsTermsOnce) {
  // The reader scores a table by these words: 16 different ones, in table order.
  EXPECT_EQ(kMarks.size(), 16u);
  EXPECT_EQ(kMarks.front(), "jednotné číslo");
  EXPECT_EQ(kMarks.back(), "verbální");
  EXPECT_EQ(std::set<std::string_view>(kMarks.begin(), kMarks.end()).size(), kMarks.size());
  for (const Term& t : kTerms) {
    EXPECT_NE(t.written.find(t.mark), std::string_view::npos) << t.written;
    EXPECT_NE(std::find(kMarks.begin(), kMarks.end(), t.mark), kMarks.end()) << t.mark;
    // Glosses go into a replacement text: they hold no "$" or "\".
    EXPECT_EQ(t.gloss.find_first_of("$\\"), std::string_view::npos) << t.gloss;
  }
}

TEST(GrammarTerms, EachKindNamesItsTerms) {
  std::map<Kind, int> count;
  for (const Term& t : kTerms) ++count[t.kind];
  EXPECT_EQ(count[Kind::kCase], 7);
  EXPECT_EQ(count[Kind::kNumber], 2);
  EXPECT_EQ(count[Kind::kPerson], 3);
  EXPECT_EQ(count[Kind::kMood], 1);
  EXPECT_EQ(count[Kind::kParticiple], 2);
  EXPECT_EQ(count[Kind::kTransgressive], 8);
  EXPECT_EQ(count[Kind::kVerbalNoun], 1);
  EXPECT_EQ(&term("6. pád"), &kTerms[7]);
}

}  // namespace
}  // namespace grammar
