#include "app/meaning_line.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(MeaningLineTest, LabelsTheWordListsJapaneseAsAReferenceTranslationThroughEnglish) {
  struct Case {
    meaning::Meaning meaning;
    const char* line;
    const char* field;
  };
  const Case cases[] = {
      {{{"brook", "creek", "stream"}, {"小川", "流れ"}},
       "意味：小川・流れ（brook, creek, stream）",
       "小川・流れ（brook, creek, stream）"},
      {{{"Prague"}, {"プラハ"}, true},
       "意味（英語経由の参考訳）：プラハ（Prague）",
       "プラハ（Prague）"},
      {{{"brook"}, {}}, "意味（英語）：brook", "brook"},
      {{{}, {}}, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(meaning_line(c.meaning), c.line);
    EXPECT_EQ(meaning_field(c.meaning), c.field);
  }
}

TEST(MeaningLineTest, CandidateTooltipHasTheNoteThenTheMeaning) {
  const meaning::Meaning go{{"go"}, {"行く"}};
  EXPECT_EQ(candidate_tooltip("sloveso", go), "動詞\n意味：行く（go）");
  EXPECT_EQ(candidate_tooltip("(zastaralé)", {}), "zastaralé");
  EXPECT_EQ(candidate_tooltip("", go), "意味：行く（go）");
  EXPECT_EQ(candidate_tooltip("", {}), "");
}

TEST(MeaningLineTest, CandidateWordDropsTheHomonymNumber) {
  EXPECT_EQ(candidate_word("jet2"), "jet");
  EXPECT_EQ(candidate_word("jet12"), "jet");
  EXPECT_EQ(candidate_word("jetplán"), "jetplán");
  EXPECT_EQ(candidate_word("2"), "");
}

}  // namespace
}  // namespace app
