#include "meaning/meaning_finder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dictd_writer.h"

namespace meaning {
namespace {

// A few entries shaped as FreeDict's: the English-Czech one gives one Czech word per
// entry; the English-Japanese one senses with glosses.
czt_test::DictdText english_czech() {
  return czt_test::dictd_text({
      {"brook", "brook <n>\nříčka\n"},
      {"brook", "brook <v>\nstrpět\n"},
      {"brook", "brook <n>\npotok\n"},
      {"creek", "creek <n>\npotok\n"},
      {"stream", "stream\npotok\n"},
      {"stream", "stream\nproud\n"},
      {"a bit of fluff", "a bit of fluff\n [slang] žena\n"},
      {"feme", "feme <n>\nžena\n"},
      {"woman", "woman <n>\nžena\n"},
      {"wife", "wife <n>\nmanželka\n"},
      {"wife", "wife <n>\nžena\n"},
      {"Prague", "Prague\nPraha\n"},
      {"horse", "horse <n>\nkůň\n"},
  });
}

czt_test::DictdText english_japanese() {
  return czt_test::dictd_text({
      {"brook", "brook //bɹʊk// <n>\n小川\na small stream\n"},
      {"creek", "creek /kriːk/ <n>\n小川, 入り江\nsmall stream\n"},
      {"stream",
       "stream //stɹiːm// <n>\n1. 流れ\nany steady flow\n2. ストリーム\ncomputing: source of "
       "data\n3. 流れ, 小川\nsmall river\n"},
      {"woman", "woman //ˈwʊm.ən// <n>\n女, 女性, 女の人\nadult female person\n"},
      {"wife", "wife //waɪf// <n>\n妻, 奥さん\nmarried woman\n"},
      {"horse", "horse //hɔːs// <n>\n馬, ウマ, うま\nmembers of the species Equus ferus\n"},
  });
}

void write_dictionaries(const czt_test::ScratchFolder& folder, const czt_test::DictdText& ces,
                        const czt_test::DictdText& jpn) {
  czt_test::write_file(folder, "freedict-eng-ces.index", ces.index);
  czt_test::write_file(folder, "freedict-eng-ces.dict.dz", czt_test::dictzip(ces.text, 48));
  czt_test::write_file(folder, "freedict-eng-jpn.index", jpn.index);
  czt_test::write_file(folder, "freedict-eng-jpn.dict.dz", czt_test::dictzip(jpn.text, 48));
}

TEST(MeaningFinderTest, FindsEnglishAndJapaneseForACzechWord) {
  czt_test::ScratchFolder folder;
  write_dictionaries(folder, english_czech(), english_japanese());
  const auto finder = MeaningFinder::load(folder.path());
  ASSERT_TRUE(finder);

  const Meaning potok = finder->find("potok");
  EXPECT_EQ(potok.english.size(), 3u);
  for (const char* word : {"brook", "creek", "stream"})
    EXPECT_NE(std::find(potok.english.begin(), potok.english.end(), word), potok.english.end())
        << word;
  EXPECT_EQ(potok.japanese, (std::vector<std::string>{"小川", "流れ"}));

  const Meaning zena = finder->find("žena");
  EXPECT_EQ(zena.english, (std::vector<std::string>{"woman", "wife"}));
  EXPECT_EQ(zena.japanese.front(), "女");

  EXPECT_EQ(finder->find("kůň").japanese, std::vector<std::string>{"馬"});
  EXPECT_EQ(finder->find("Praha").english, std::vector<std::string>{"Prague"});
  EXPECT_EQ(finder->find("Potok"), potok);  // lower case tried next
  EXPECT_TRUE(finder->find("neznámé").empty());
  EXPECT_TRUE(finder->find("").empty());
}

TEST(MeaningFinderTest, WithoutTheJapaneseDictionaryGivesEnglishOnly) {
  czt_test::ScratchFolder folder;
  write_dictionaries(folder, english_czech(), english_japanese());
  std::filesystem::remove(std::filesystem::path(folder.path()) / "freedict-eng-jpn.dict.dz");
  const auto finder = MeaningFinder::load(folder.path());
  ASSERT_TRUE(finder);
  const Meaning potok = finder->find("potok");
  EXPECT_FALSE(potok.english.empty());
  EXPECT_TRUE(potok.japanese.empty());
}

// Bad data: the English-Czech files missing or damaged give no finder (so no
// meaning line), damaged index lines are skipped; nothing crashes.
TEST(MeaningFinderTest, BadDataGivesNoMeaning) {
  const czt_test::DictdText ces = english_czech();
  struct Case {
    const char* name;
    std::function<void(const czt_test::ScratchFolder&)> damage;
    bool finds_potok;
  };
  const Case cases[] = {
      {"index missing",
       [](const auto& f) {
         std::filesystem::remove(std::filesystem::path(f.path()) / "freedict-eng-ces.index");
       },
       false},
      {"text missing",
       [](const auto& f) {
         std::filesystem::remove(std::filesystem::path(f.path()) / "freedict-eng-ces.dict.dz");
       },
       false},
      {"text not gzip",
       [&](const auto& f) { czt_test::write_file(f, "freedict-eng-ces.dict.dz", ces.text); },
       false},
      {"text truncated",
       [&](const auto& f) {
         const std::string z = czt_test::dictzip(ces.text, 48);
         czt_test::write_file(f, "freedict-eng-ces.dict.dz", z.substr(0, z.size() / 2));
       },
       false},
      {"index empty", [](const auto& f) { czt_test::write_file(f, "freedict-eng-ces.index", ""); },
       false},
      {"index of binary noise",
       [](const auto& f) {
         czt_test::write_file(f, "freedict-eng-ces.index", std::string("\x00\xff\t\t\n\x01", 6));
       },
       false},
      {"index truncated mid-line",
       [&](const auto& f) {
         czt_test::write_file(f, "freedict-eng-ces.index",
                              ces.index.substr(0, ces.index.size() - 3));
       },
       true},
      {"index pointing outside the text",
       [&](const auto& f) {
         czt_test::write_file(f, "freedict-eng-ces.index",
                              ces.index + "potok\t////\tBA\nxx\tA\t////////\n");
       },
       true},
      {"a folder where a file should be",
       [](const auto& f) {
         std::filesystem::remove(std::filesystem::path(f.path()) / "freedict-eng-ces.index");
         std::filesystem::create_directory(std::filesystem::path(f.path()) /
                                           "freedict-eng-ces.index");
       },
       false},
  };
  for (const Case& c : cases) {
    czt_test::ScratchFolder folder;
    write_dictionaries(folder, ces, english_japanese());
    c.damage(folder);
    const auto finder = MeaningFinder::load(folder.path());
    const bool found = finder && !finder->find("potok").empty();
    EXPECT_EQ(found, c.finds_potok) << c.name;
  }
}

TEST(MeaningFinderTest, SourceLoadsOnItsOwnThreadOnlyWhenStarted) {
  czt_test::ScratchFolder folder;
  write_dictionaries(folder, english_czech(), english_japanese());
  MeaningSource source(folder.path());
  EXPECT_FALSE(source.ready());  // nothing before the first need
  source.start();
  const MeaningFinder* finder = source.finder();
  ASSERT_TRUE(finder);
  EXPECT_TRUE(source.ready());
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

}  // namespace
}  // namespace meaning

namespace meaning {
namespace {

// Debian's own files (dictzip as Debian builds them), when installed: the set-up
// script installs them.
TEST(MeaningFinderTest, ReadsDebiansDictionaries) {
  const std::filesystem::path folder = "/usr/share/dictd";
  if (!std::filesystem::exists(folder / "freedict-eng-ces.dict.dz"))
    GTEST_SKIP() << "dict-freedict-eng-ces missing";
  const auto finder = MeaningFinder::load(folder);
  ASSERT_TRUE(finder);
  const Meaning potok = finder->find("potok", PartOfSpeech::kNoun);
  EXPECT_NE(std::find(potok.english.begin(), potok.english.end(), "brook"), potok.english.end());
  ASSERT_FALSE(potok.japanese.empty());
  EXPECT_EQ(potok.japanese.front(), "小川");
  EXPECT_EQ(finder->find("kůň", PartOfSpeech::kNoun).english.front(), "horse");
}

}  // namespace
}  // namespace meaning
