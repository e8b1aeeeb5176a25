#include "meaning/jmdict_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meaning {
namespace {

// Entries as Debian's JMdict conversion writes them (see jmdict_entry.h).
constexpr const char* kDog =
    " [ichi1]  [news1]  [nf03]  犬 /(en)tʃˈaɪniːz/, 狗 /x/,  [ichi1]  [news1]  [nf03] いぬ "
    "/ˈinɯᵝ/\n"
    "1. (noun (common) (futsuumeishi))\n"
    "dog (Canis (lupus) familiaris)\n"
    "2. snoop (i.e. a detective, a spy, etc.)\n"
    "3.\n"
    "         Note: derogatoryloser, asshole\n"
    "4. (noun, used as a prefix)\n"
    "counterfeit, inferior, useless, wasteful\n";

TEST(JmdictEntryTest, ReadsFormsSensesAndGlosses) {
  const JmdictEntry e = read_jmdict_entry(kDog);
  ASSERT_EQ(e.forms.size(), 3u);
  EXPECT_EQ(e.forms[0].text, "犬");
  EXPECT_TRUE(e.forms[0].common);
  EXPECT_EQ(e.forms[0].frequency_rank, 3);
  EXPECT_FALSE(e.forms[0].kana);
  EXPECT_EQ(e.forms[1].text, "狗");
  EXPECT_FALSE(e.forms[1].common);
  EXPECT_TRUE(e.forms[2].kana);
  ASSERT_EQ(e.senses.size(), 4u);
  EXPECT_EQ(e.senses[0].glosses, std::vector<std::string>{"dog (Canis (lupus) familiaris)"});
  EXPECT_EQ(e.senses[0].parts, kNounBit);
  EXPECT_EQ(e.senses[1].parts, kNounBit);  // a part of speech holds until another is named
  EXPECT_EQ(e.senses[1].glosses, std::vector<std::string>{"snoop (i.e. a detective, a spy, etc.)"});
  EXPECT_TRUE(e.senses[2].left_out);  // derogatory, glued to its gloss
  EXPECT_EQ(e.senses[2].glosses, (std::vector<std::string>{"loser", "asshole"}));
  EXPECT_FALSE(e.senses[3].left_out);
  EXPECT_EQ(e.senses[3].glosses.size(), 4u);
  EXPECT_EQ(shown_form(e, e.senses[0]), "犬");
  EXPECT_NEAR(entry_commonness(e), 1.0 + 0.15 * 46 / 48, 1e-9);
}

TEST(JmdictEntryTest, ReadsLabelsAndWordClasses) {
  struct Case {
    const char* name;
    const char* entry;
    PartsOfSpeech parts;
    bool left_out;
    bool kana_alone;
    bool respectful;
    std::vector<std::string> glosses;
  };
  const Case cases[] = {
      {"kana alone, a cross reference and a remark line",
       " [ichi1]  発条 /x/,  (gikun (meaning as reading) or jukujikun (special kanji reading))  "
       "[ichi1] ばね /x/\n(noun (common) (futsuumeishi))\n{弾機}\n (after a number)\n"
       "         Note: word usually written using kana alonespring (e.g. coil, leaf), mainspring\n",
       kNounBit,
       false,
       true,
       false,
       {"spring (e.g. coil, leaf)", "mainspring"}},
      {"two labels, the last glued",
       "おまんこ /x/\n1. (noun (common) (futsuumeishi))\n\n         Note: vulgar expression or "
       "word\n"
       "         Note: slangvulva\n",
       kNounBit,
       true,
       false,
       false,
       {"vulva"}},
      {"respectful language",
       "召し上がる /x/\n(Godan verb with `ru' ending)\n (transitive verb)\n\n"
       "         Note: honorific or respectful (sonkeigo) languageto eat, to drink\n",
       kVerbBit,
       false,
       false,
       true,
       {"to eat", "to drink"}},
      {"a suru noun and a no-adjective",
       "勉強 /x/\n(noun or participle which takes the aux. verb suru)\n"
       " (nouns which may take the genitive case particle `no')\nstudy\n",
       kNounBit | kVerbBit | kAdjectiveBit,
       false,
       false,
       false,
       {"study"}},
      {"a name", "プラハ /x/\n(proper noun)\nPrague\n", kNounBit, true, false, false, {"Prague"}},
      {"an archaic word class",
       "死ぬる /x/\n(Nidan verb (lower class) with `nu' ending (archaic))\nto die\n",
       kVerbBit,
       true,
       false,
       false,
       {"to die"}},
      {"a label the program does not know",
       "何 /x/\n(pronoun)\n\n         Note: newfangled termwhat\n",
       kPronounBit,
       true,
       false,
       false,
       {}},
      {"a remark after a label",
       "屁 /x/, おなら /x/\n(noun (common) (futsuumeishi))\n\n"
       "         Note: word usually written using kana alone (usually in kana)\nwind, gas, fart\n",
       kNounBit,
       false,
       true,
       false,
       {"wind", "gas", "fart"}},
  };
  for (const Case& c : cases) {
    const JmdictEntry e = read_jmdict_entry(c.entry);
    ASSERT_EQ(e.senses.size(), 1u) << c.name;
    const JmdictSense& s = e.senses[0];
    EXPECT_EQ(s.parts, c.parts) << c.name;
    EXPECT_EQ(s.left_out, c.left_out) << c.name;
    EXPECT_EQ(s.kana_alone, c.kana_alone) << c.name;
    EXPECT_EQ(s.respectful, c.respectful) << c.name;
    EXPECT_EQ(s.glosses, c.glosses) << c.name;
  }
}

TEST(JmdictEntryTest, ShowsTheRegularFormALearnerReads) {
  struct Case {
    const char* entry;
    const char* shown;
  };
  const Case cases[] = {
      // Usually written in kana: the reading.
      {" [ichi1]  発条 /x/,  [ichi1] ばね /x/\n(noun (common) (futsuumeishi))\n\n"
       "         Note: word usually written using kana alonespring\n",
       "ばね"},
      // An irregular spelling is passed over.
      {" (word containing irregular kanji usage)  喰べる /x/, 食べる /x/, たべる /x/\n(Ichidan "
       "verb)\n"
       "to eat\n",
       "食べる"},
      // No written form: the reading.
      {" [gai1]  パン /x/\n(noun (common) (futsuumeishi))\nbread\n", "パン"},
  };
  for (const Case& c : cases) {
    const JmdictEntry e = read_jmdict_entry(c.entry);
    ASSERT_FALSE(e.senses.empty()) << c.entry;
    EXPECT_EQ(shown_form(e, e.senses[0]), c.shown) << c.entry;
  }
}

TEST(JmdictEntryTest, ReadsSenseRestrictionsAsRemarks) {
  // "(かわ)" names the reading the sense has; the part of speech follows it.
  const JmdictEntry e = read_jmdict_entry(
      " [ichi1]  [news1]  [nf03]  川 /x/,  [ichi1] かわ /x/, がわ /x/\n1. (かわ)\n"
      " (noun (common) (futsuumeishi))\nriver, stream\n2. (suffix)\nthe .... river\n");
  ASSERT_EQ(e.senses.size(), 2u);
  EXPECT_EQ(e.senses[0].parts, kNounBit);
  EXPECT_EQ(e.senses[0].glosses, (std::vector<std::string>{"river", "stream"}));
  EXPECT_EQ(e.senses[1].parts, kOtherBit);
}

TEST(JmdictEntryTest, GlossKeysAreWrittenAsHeadwords) {
  struct Case {
    const char* gloss;
    PartsOfSpeech parts;
    const char* key;
  };
  const Case cases[] = {
      {"dog (Canis (lupus) familiaris)", kNounBit, "dog"},
      {"to eat", kVerbBit, "eat"},
      {"to eat", kNounBit, "to eat"},  // not a verb: as written
      {"(season of) winter", kNounBit, "winter"},
      {"New Year", kNounBit, "new year"},
      {"{丸・まる・1}circle", kNounBit, "circle"},
  };
  for (const Case& c : cases) EXPECT_EQ(gloss_key(c.gloss, c.parts), c.key) << c.gloss;
}

TEST(JmdictEntryTest, DamagedEntriesGiveWhatTheyHold) {
  for (const char* text : {"", "\n", "1.\n2.\n", "(noun (common\n", "Note: \n", "犬 /x", " [nf9",
                           "((((((((\n))))))))\n", "{{{}\n"}) {
    const JmdictEntry e = read_jmdict_entry(text);
    for (const JmdictSense& s : e.senses) (void)shown_form(e, s);
    EXPECT_LE(e.senses.size(), 2u) << text;
  }
}

TEST(JmdictEntryTest, TellsKana) {
  EXPECT_TRUE(is_katakana_only("ストリート"));
  EXPECT_FALSE(is_katakana_only("ばね"));
  EXPECT_TRUE(is_kana_word("ばね"));
  EXPECT_FALSE(is_kana_word("犬"));
  EXPECT_FALSE(is_kana_word(""));
  EXPECT_FALSE(is_kana_word("\xff"));
}

}  // namespace
}  // namespace meaning
