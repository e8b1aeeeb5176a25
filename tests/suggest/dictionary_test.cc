// The hunspell dictionary behind a UTF-8 interface, read from a fixture in
// ISO 8859-2 so that the conversion both ways is exercised.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "files/companion_files.h"
#include "suggest/dictionary.h"

namespace suggest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::ThrowsMessage;

const char* kLatin2Folder = CZT_TEST_DATA_DIR "/latin2_dictionary";

class Latin2Dictionary : public ::testing::Test {
 protected:
  void SetUp() override { dict = Dictionary::open(kLatin2Folder, "cs_CZ"); }
  std::unique_ptr<Dictionary> dict;
};

TEST_F(Latin2Dictionary, WordsAreAskedAndAnsweredInUtf8) {
  EXPECT_TRUE(dict->is_word("žena"));
  EXPECT_TRUE(dict->is_word("ženou"));  // a suffix rule
  EXPECT_TRUE(dict->is_word("Žena"));   // capitalised
  EXPECT_TRUE(dict->is_word("kůň"));
  EXPECT_FALSE(dict->is_word("zena"));
  EXPECT_FALSE(dict->is_word("praha"));  // listed only with its capital
  // Characters that ISO 8859-2 lacks: no such word, and no mangled look-up.
  EXPECT_FALSE(dict->is_word("žena日本"));
  EXPECT_FALSE(dict->is_word("ženа"));  // Cyrillic а
}

TEST_F(Latin2Dictionary, BaseFormsAreTheirOwnStems) {
  EXPECT_TRUE(dict->is_base_form("žena"));
  EXPECT_FALSE(dict->is_base_form("ženy"));
  EXPECT_FALSE(dict->is_base_form("zena"));
}

TEST_F(Latin2Dictionary, SuggestionsComeBackInUtf8) {
  EXPECT_THAT(dict->suggestions("ženz", std::chrono::seconds(10)), Contains("žena"));
}

// Hunspell's suggestions for a long word that is none take tens of milliseconds (the
// real Czech dictionary: "zelezniceh" some 75 ms on a slow machine). Past the budget
// there are none at once; hunspell finishes in the background, and the questions
// after it are answered as before.
TEST(CzechDictionary, SuggestionsPastTheirBudgetAreGivenUp) {
  std::unique_ptr<Dictionary> czech;
  try {
    czech = Dictionary::open(files::dictionary_folder(), "cs_CZ");
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "no Czech dictionary: " << e.what();
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(czech->suggestions("zelezniceh", std::chrono::microseconds(500)), IsEmpty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
  EXPECT_TRUE(czech->is_word("železnice"));  // waits for the suggestions given up
  EXPECT_FALSE(czech->is_word("zelezniceh"));
  EXPECT_THAT(czech->suggestions("zelezniceh", std::chrono::seconds(10)), Not(IsEmpty()));
  // Given up and then destroyed: the destructor waits for hunspell's thread.
  EXPECT_THAT(czech->suggestions("eeeeeeeeee", std::chrono::microseconds(500)), IsEmpty());
  czech.reset();
}

TEST_F(Latin2Dictionary, LongestWordIsTheLongestStemWithItsAffixes) {
  // "Praha" (5 characters) and a 10-character suffix, which may stack twice.
  EXPECT_EQ(dict->longest_word(), 5u + 2 * 10u);
}

TEST(DictionaryOpen, MissingFilesAreReportedByName) {
  EXPECT_THAT([] { Dictionary::open(CZT_TEST_DATA_DIR "/empty_dictionary", "cs_CZ"); },
              ThrowsMessage<std::runtime_error>(HasSubstr("cs_CZ.aff")));
  EXPECT_THAT([] { Dictionary::open(kLatin2Folder, "en_US"); },
              ThrowsMessage<std::runtime_error>(HasSubstr("en_US.aff")));
  EXPECT_THAT([] { Dictionary::open("/nonexistent/folder", "cs_CZ"); },
              ThrowsMessage<std::runtime_error>(HasSubstr("cs_CZ.aff")));
}

}  // namespace
}  // namespace suggest
