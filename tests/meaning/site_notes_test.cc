#include "meaning/site_notes.h"

#include <gtest/gtest.h>

namespace meaning {
namespace {

TEST(SiteNotesTest, NamesNotesInJapanese) {
  struct Case {
    const char* note;
    const char* japanese;
    PartOfSpeech part_of_speech;
  };
  const Case cases[] = {
      {"(sloveso)", "動詞", PartOfSpeech::kVerb},
      {"podstatné jméno", "名詞", PartOfSpeech::kNoun},
      {" ( Podstatné\u00a0  jméno ) ", "名詞", PartOfSpeech::kNoun},
      {"(podst. jm.)", "名詞", PartOfSpeech::kNoun},
      {"(přídavné jméno)", "形容詞", PartOfSpeech::kAdjective},
      {"(příslovce)", "副詞", PartOfSpeech::kAdverb},
      {"(zájmeno)", "代名詞", PartOfSpeech::kPronoun},
      {"(číslovka)", "数詞", PartOfSpeech::kNumeral},
      {"(jezdit)", "jezdit", PartOfSpeech::kUnknown},  // not a part of speech: as written
      {"(proudový letoun)", "proudový letoun", PartOfSpeech::kUnknown},
      {"", "", PartOfSpeech::kUnknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(note_in_japanese(c.note), c.japanese) << c.note;
    EXPECT_EQ(part_of_speech_of_note(c.note), c.part_of_speech) << c.note;
  }
}

}  // namespace
}  // namespace meaning
