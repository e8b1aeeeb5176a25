#include "meaning/meaning_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "meaning_fixture.h"

namespace meaning {
namespace {

// Entries shaped as Debian's: FreeDict's English-Czech dictionary (one Czech word
// an entry), JMdict of 2016 (labels glued to the gloss after them) and the
// English-Japanese word list, with WordNet's counts.
czt_test::MeaningSources sources() {
  czt_test::MeaningSources s;
  s.english_czech = {
      {"brook", "brook <n>\nříčka\n"},
      {"brook", "brook <v>\nstrpět\n"},
      {"brook", "brook <n>\npotok\n"},
      {"creek", "creek <n>\npotok\n"},
      {"stream", "stream\npotok\n"},
      {"stream", "stream\nproud\n"},
      {"dog", "dog <n>\npes\n"},
      {"spring", "spring <adj>\njarní\n"},
      {"spring", "spring\njaro\n"},
      {"spring", "spring\npružina\n"},
      {"springtime", "springtime\njaro\n"},
      {"winter", "winter <n>\nzima\n"},
      {"winter", "winter <adj>\nzimní\n"},
      {"cold", "cold <adj>\nstudený\n"},
      {"cold", "cold <n>\nzima\n"},
      {"Prague", "Prague\nPraha\n"},
      {"horse", "horse <n>\nkůň\n"},
      {"eat", "eat\njíst\n"},
      {"a bit of fluff", "a bit of fluff\n [slang] žena\n"},
      {"woman", "woman <n>\nžena\n"},
      {"wife", "wife <n>\nžena\n"},
      {"wife", "wife <n>\nmanželka\n"},
  };
  s.japanese_english = {
      {"犬",
       " [ichi1]  [news1]  [nf03]  犬 /x/,  [ichi1]  [news1]  [nf03] いぬ /x/\n"
       "1. (noun (common) (futsuumeishi))\ndog (Canis (lupus) familiaris)\n2.\n"
       "         Note: derogatoryloser, asshole\n"},
      {"雌犬",
       "雌犬 /x/, めすいぬ /x/\n(noun (common) (futsuumeishi))\n\n"
       "         Note: derogatorydog, bitch\n"},
      {"春",
       " [ichi1]  [news1]  [nf01]  春 /x/,  [ichi1]  [news1]  [nf01] はる /x/\n"
       "1. (adverbial noun (fukushitekimeishi))\n (noun (temporal) (jisoumeishi))\n"
       "spring, springtime\n2. New Year\n"},
      {"発条",
       " [ichi1]  発条 /x/,  [ichi1] ばね /x/\n(noun (common) (futsuumeishi))\n\n"
       "         Note: word usually written using kana alonespring (e.g. coil, leaf), "
       "mainspring\n"},
      {"冬",
       " [ichi1]  [news1]  [nf03]  冬 /x/,  [ichi1]  [news1]  [nf03] ふゆ /x/\n"
       "(adverbial noun (fukushitekimeishi))\n (noun (temporal) (jisoumeishi))\nwinter\n"},
      {"寒い",
       " [ichi1]  [news2]  [nf40]  寒い /x/,  [ichi1] さむい /x/\n(adjective (keiyoushi))\n"
       "cold (e.g. weather)\n"},
      {"風邪",
       " [ichi1]  [news1]  風邪 /x/,  [ichi1] かぜ /x/\n(noun (common) (futsuumeishi))\n"
       "common cold, cold\n"},
      {"小川",
       " [ichi1]  小川 /x/,  [ichi1] おがわ /x/\n(noun (common) (futsuumeishi))\n"
       "streamlet, brook, creek\n"},
      {"流れ",
       " [ichi1]  [news1]  流れ /x/,  [ichi1] ながれ /x/\n1. (noun (common) (futsuumeishi))\n"
       "stream, current, flow\n"},
      {"馬",
       " [ichi1]  [news1]  [nf10]  馬 /x/,  [ichi1] うま /x/\n(noun (common) (futsuumeishi))\n"
       "horse\n"},
      {"馬手",
       "馬手 /x/, めて /x/\n(noun (common) (futsuumeishi))\n\n"
       "         Note: archaismhorse\n"},
      {"食べる",
       " [ichi1]  [news2]  [nf25]  食べる /x/,  [ichi1] たべる /x/\n1. (Ichidan verb)\n"
       " (transitive verb)\nto eat\n"},
      {"召し上がる",
       " [ichi1]  召し上がる /x/, めしあがる /x/\n(Godan verb with `ru' ending)\n\n"
       "         Note: honorific or respectful (sonkeigo) languageto eat, to drink\n"},
      {"女",
       " [ichi1]  [news1]  女 /x/, おんな /x/\n(noun (common) (futsuumeishi))\nwoman, female\n"},
      {"妻", " [ichi1]  [news1]  妻 /x/, つま /x/\n(noun (common) (futsuumeishi))\nwife\n"},
      {"プラハ", "プラハ /x/\n(proper noun)\nPrague\n"},
  };
  s.english_japanese = {
      {"dog", "dog /dɒɡ/ <n>\n1. 犬\nanimal\n2. ぶす\nunattractive woman\n"},
      {"Prague", "Prague /prɑːɡ/ <pn>\nプラハ\ncapital of the Czech Republic\n"},
  };
  s.word_counts =
      "dog%1:05:00:: 1 42\nwinter%1:28:00:: 1 30\ncold%1:26:01:: 2 20\ncold%3:00:01:: 1 40\n"
      "spring%1:28:00:: 1 20\nhorse%1:05:00:: 1 30\neat%2:34:00:: 1 60\nwoman%1:18:00:: 1 90\n"
      "wife%1:18:00:: 1 40\nbrook%1:17:00:: 1 2\nstream%1:17:00:: 1 10\n";
  return s;
}

std::unique_ptr<MeaningFinder> fixture_finder() {
  return MeaningFinder::from_bytes(czt_test::meaning_table(sources()));
}

bool has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(MeaningFinderTest, FindsEnglishAndJapaneseForACzechWord) {
  const auto finder = fixture_finder();
  ASSERT_TRUE(finder);
  const Meaning potok = finder->find("potok", PartOfSpeech::kNoun);
  EXPECT_TRUE(has(potok.english, "stream"));
  EXPECT_FALSE(has(potok.english, "strpět"));
  EXPECT_EQ(potok.japanese.front(), "流れ");
  EXPECT_FALSE(potok.japanese_from_word_list);

  const Meaning horse = finder->find("kůň", PartOfSpeech::kNoun);
  EXPECT_EQ(horse.english, std::vector<std::string>{"horse"});
  EXPECT_EQ(horse.japanese, std::vector<std::string>{"馬"});     // not the archaic 馬手
  EXPECT_EQ(finder->find("Potok", PartOfSpeech::kNoun), potok);  // lower case tried next
  EXPECT_TRUE(finder->find("neznámé").empty());
  EXPECT_TRUE(finder->find("").empty());
}

// What the learner must never see: a slur, a wrong sense, another part of speech,
// respectful language before the plain word.
TEST(MeaningFinderTest, ShowsNoWrongSense) {
  const auto finder = fixture_finder();
  ASSERT_TRUE(finder);
  struct Case {
    const char* czech;
    PartOfSpeech wanted;
    const char* first_english;
    const char* first_japanese;
    std::vector<std::string> never;
  };
  const Case cases[] = {
      {"pes", PartOfSpeech::kNoun, "dog", "犬", {"雌犬", "ぶす"}},
      {"jaro", PartOfSpeech::kNoun, "spring", "春", {"New Year"}},
      {"zima", PartOfSpeech::kNoun, "winter", "冬", {"寒い"}},
      {"studený", PartOfSpeech::kAdjective, "cold", "寒い", {"風邪"}},
      {"jíst", PartOfSpeech::kVerb, "eat", "食べる", {}},
      {"žena", PartOfSpeech::kNoun, "woman", "女", {"a bit of fluff"}},
      // An adjective of a noun: the noun with "の".
      {"zimní", PartOfSpeech::kAdjective, "winter", "冬の", {"冬"}},
  };
  for (const Case& c : cases) {
    const Meaning m = finder->find(c.czech, c.wanted);
    ASSERT_FALSE(m.english.empty()) << c.czech;
    EXPECT_EQ(m.english.front(), c.first_english) << c.czech;
    ASSERT_FALSE(m.japanese.empty()) << c.czech;
    EXPECT_EQ(m.japanese.front(), c.first_japanese) << c.czech;
    for (const std::string& word : c.never) {
      EXPECT_FALSE(has(m.english, word)) << c.czech << ": " << word;
      EXPECT_FALSE(has(m.japanese, word)) << c.czech << ": " << word;
    }
  }
  EXPECT_FALSE(has(finder->find("jíst", PartOfSpeech::kVerb).japanese, "召し上がる"));
}

// JMdict's names never show; the word list's words do where JMdict has none, marked.
TEST(MeaningFinderTest, TakesTheWordListOnlyWhereJmdictHasNothing) {
  const auto finder = fixture_finder();
  ASSERT_TRUE(finder);
  const Meaning prague = finder->find("Praha");
  EXPECT_EQ(prague.english, std::vector<std::string>{"Prague"});
  EXPECT_EQ(prague.japanese, std::vector<std::string>{"プラハ"});
  EXPECT_TRUE(prague.japanese_from_word_list);

  czt_test::MeaningSources without = sources();
  without.english_japanese.clear();
  const auto no_list = MeaningFinder::from_bytes(czt_test::meaning_table(without));
  ASSERT_TRUE(no_list);
  const Meaning bare = no_list->find("Praha");
  EXPECT_EQ(bare.english, std::vector<std::string>{"Prague"});
  EXPECT_TRUE(bare.japanese.empty());
  EXPECT_EQ(no_list->find("pes", PartOfSpeech::kNoun).japanese.front(), "犬");
}

// A missing or damaged file gives no finder (so no meaning line); nothing crashes.
// (meaning_table_test.cc damages the table's records.)
TEST(MeaningFinderTest, BadFilesGiveNoFinder) {
  const std::string table = czt_test::meaning_table(sources());
  struct Case {
    const char* name;
    std::function<void(const czt_test::ScratchFolder&)> make;
    bool finds_potok;
  };
  const Case cases[] = {
      {"the table", [&](const auto& f) { czt_test::write_file(f, kTableFileName, table); }, true},
      {"no table", [](const auto&) {}, false},
      {"an empty file", [](const auto& f) { czt_test::write_file(f, kTableFileName, ""); }, false},
      {"cut in half",
       [&](const auto& f) {
         czt_test::write_file(f, kTableFileName, table.substr(0, table.size() / 2));
       },
       false},
      {"binary noise",
       [](const auto& f) { czt_test::write_file(f, kTableFileName, std::string(4096, '\xa5')); },
       false},
      {"a folder where the file should be",
       [](const auto& f) {
         std::filesystem::create_directory(std::filesystem::path(f.path()) / kTableFileName);
       },
       false},
  };
  for (const Case& c : cases) {
    czt_test::ScratchFolder folder;
    c.make(folder);
    const auto finder = MeaningFinder::load(folder.path());
    const bool found = finder && !finder->find("potok").empty();
    EXPECT_EQ(found, c.finds_potok) << c.name;
  }
}

// Nothing is opened before the first need, and the first need waits for nothing.
TEST(MeaningFinderTest, SourceOpensTheTableAtTheFirstNeed) {
  czt_test::ScratchFolder folder;
  czt_test::write_meaning_table(folder, sources());
  MeaningSource source(folder.path());
  EXPECT_FALSE(source.ready());
  source.start();
  EXPECT_TRUE(source.ready());
  const MeaningFinder* finder = source.finder();
  ASSERT_TRUE(finder);
  EXPECT_EQ(source.finder(), finder);  // opened once
  EXPECT_EQ(finder->find("kůň").english, std::vector<std::string>{"horse"});

  MeaningSource missing(std::filesystem::path(folder.path()) / "none");
  EXPECT_EQ(missing.finder(), nullptr);
  EXPECT_TRUE(missing.ready());
}

TEST(MeaningFinderTest, GuessesThePartOfSpeechFromTheShape) {
  struct Case {
    const char* word;
    bool gender;
    PartOfSpeech expected;
  };
  const Case cases[] = {
      {"potok", true, PartOfSpeech::kNoun},       {"jíst", false, PartOfSpeech::kVerb},
      {"péct", false, PartOfSpeech::kVerb},       {"velký", false, PartOfSpeech::kAdjective},
      {"jarní", false, PartOfSpeech::kAdjective}, {"kost", true, PartOfSpeech::kNoun},
      {"tady", false, PartOfSpeech::kUnknown},    {"mít se", false, PartOfSpeech::kUnknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guess_part_of_speech(c.word, c.gender), c.expected) << c.word;
}

// The table the build made of Debian's files.
TEST(MeaningFinderTest, ReadsTheBuiltTable) {
  const auto finder = MeaningFinder::load(CZT_MEANING_TABLE_DIR);
  ASSERT_TRUE(finder);
  const Meaning horse = finder->find("kůň", PartOfSpeech::kNoun);
  ASSERT_FALSE(horse.english.empty());
  EXPECT_EQ(horse.english.front(), "horse");
  ASSERT_FALSE(horse.japanese.empty());
  EXPECT_EQ(horse.japanese.front(), "馬");
  EXPECT_FALSE(horse.japanese_from_word_list);
}

}  // namespace
}  // namespace meaning
