// The words meant by a word typed without marks: Debian's Czech dictionary for the
// words users type, the ISO 8859-2 fixture for case and encoding, and input that
// must give nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <time.h>

#include <functional>
#include <set>
#include <string>

#include "suggest/word_suggester.h"
#include "test_helpers.h"

namespace suggest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

const char* kLatin2Folder = CZT_TEST_DATA_DIR "/latin2_dictionary";
const char* kEmptyFolder = CZT_TEST_DATA_DIR "/empty_dictionary";

// One suggester for the whole suite: reading the Czech dictionary takes a while.
WordSuggester& czech() {
  // The answer's time grows with the build's slowness, as the bound below does.
  static WordSuggester suggester(files::dictionary_folder(),
                                 WordSuggester::kAnswerTime * czt_test::kSanitizerSlowdown);
  return suggester;
}

void expect_well_formed(const std::vector<std::string>& words, const std::string& typed) {
  EXPECT_LE(words.size(), WordSuggester::kMaxWords);
  EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << "duplicates";
  for (const auto& w : words) EXPECT_NE(w, typed);
}

struct FirstWordCase {
  const char* typed;
  const char* first;
};

class CzechFirstWord : public ::testing::TestWithParam<FirstWordCase> {};

TEST_P(CzechFirstWord, IsTheWordMeant) {
  ASSERT_TRUE(std::filesystem::exists(files::dictionary_folder() / "cs_CZ.dic"))
      << "the Czech dictionary is missing: scripts/install-deps.sh installs hunspell-cs";
  const auto words = czech().words_meant(GetParam().typed);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], GetParam().first);
  expect_well_formed(words, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    TypedWithoutMarks, CzechFirstWord,
    ::testing::Values(FirstWordCase{"kun", "kůň"},  // "kun" is a word itself, still offered
                      FirstWordCase{"reka", "řeka"}, FirstWordCase{"cerny", "černý"},
                      FirstWordCase{"prilis", "příliš"}, FirstWordCase{"ctyri", "čtyři"},
                      FirstWordCase{"zlutoucky", "žluťoučký"}, FirstWordCase{"mesto", "město"},
                      FirstWordCase{"zena", "žena"},
                      // The typed case stays where the dictionary allows it.
                      FirstWordCase{"Zena", "Žena"}, FirstWordCase{"ZLUTOUCKY", "ŽLUŤOUČKÝ"},
                      // A name is offered with the capital it needs.
                      FirstWordCase{"praha", "Praha"}, FirstWordCase{"brno", "Brno"},
                      // A wrong mark is mended; a decomposed mark counts as typed.
                      FirstWordCase{"žéna", "žena"}, FirstWordCase{"ze\xcc\x81na", "žena"},
                      // Words joined by a hyphen, within the time the search may take.
                      FirstWordCase{"zena-zena", "žena-žena"},
                      FirstWordCase{"cesko-nemecky", "česko-německý"},
                      // Nothing differs only in marks: the dictionary's own suggestion.
                      FirstWordCase{"xylofom", "xylofon"}));

struct NothingCase {
  const char* name;
  std::string typed;
};

class NothingMeant : public ::testing::TestWithParam<NothingCase> {};

TEST_P(NothingMeant, ForTextThatIsNoPossibleWord) {
  WordSuggester suggester(kLatin2Folder);
  EXPECT_THAT(suggester.words_meant(GetParam().typed), IsEmpty());
  EXPECT_THAT(czech().words_meant(GetParam().typed), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingMeant,
    ::testing::Values(NothingCase{"japanese", "女性"}, NothingCase{"digits", "12345"},
                      NothingCase{"empty", ""}, NothingCase{"mixed_scripts", "zena女性"},
                      NothingCase{"inner_space", "zena muz"},
                      NothingCase{"nul", std::string("ze\0na", 5)},
                      NothingCase{"outside_bmp", "zena\xf0\x9f\x98\x80"},
                      NothingCase{"invalid_utf8", "zen\xff\xfe"}, NothingCase{"cyrillic", "жена"},
                      NothingCase{"longer_than_any_word", std::string(60, 'e')},
                      NothingCase{"five_hundred", std::string(500, 'z')}),
    czt_test::CaseName());

// The window waits for the words meant: once the dictionary is read, any input
// answers within 100 ms. Counted in the process's processor time (the dictionary's
// suggestions are made on a thread of their own), which other work on a shared
// machine does not stretch.
struct AnswerTimeCase {
  const char* name;
  std::string typed;
};

double processor_ms(const std::function<void()>& work) {
  timespec start{}, end{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
  work();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
  return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

std::string joined(const std::string& part, int n) {
  std::string out = part;
  for (int i = 1; i < n; ++i) out += "-" + part;
  return out;
}

class AnswerTime : public ::testing::TestWithParam<AnswerTimeCase> {};

TEST_P(AnswerTime, IsBoundedWhateverTheInput) {
  czech().words_meant("zena");  // the dictionary is read
  ASSERT_TRUE(czech().dictionary_loaded());
  std::vector<std::string> words;
  // The best of three answers: the bound is on the suggester's own work, and on a
  // machine whose other cores are busy (CI builds beside the suite) a single
  // measurement of processor time also counts the caches and the core it shares.
  double took = 0;
  for (int round = 0; round < 3; ++round) {
    const double ms = processor_ms([&] { words = czech().words_meant(GetParam().typed); });
    took = round == 0 ? ms : std::min(took, ms);
  }
  EXPECT_LT(took, 100.0 * czt_test::kSanitizerSlowdown);
  expect_well_formed(words, GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(
    HardInput, AnswerTime,
    ::testing::Values(AnswerTimeCase{"ten_parts", joined("zena", 10)},
                      AnswerTimeCase{"four_parts", joined("zena", 4)},
                      AnswerTimeCase{"capitalised_parts", joined("Zena", 10)},
                      AnswerTimeCase{"one_letter_parts", joined("e", 25)},
                      AnswerTimeCase{"long_word", "nejneobhospodarovavatelnejsimi"},
                      AnswerTimeCase{"ten_letters_of_many_spellings", std::string(10, 'e')},
                      AnswerTimeCase{"twelve_letters_of_nonsense", "xqzwvxqzwvxq"},
                      AnswerTimeCase{"hundred_letters", std::string(100, 'e')}),
    czt_test::CaseName());

TEST(WordSuggester, Latin2DictionaryGivesUtf8WordsInTheTypedCase) {
  WordSuggester suggester(kLatin2Folder);
  EXPECT_EQ(suggester.words_meant("zena"), std::vector<std::string>{"žena"});
  EXPECT_EQ(suggester.words_meant("ZENOU"), std::vector<std::string>{"ŽENOU"});
  EXPECT_EQ(suggester.words_meant("kun"), std::vector<std::string>{"kůň"});
  EXPECT_EQ(suggester.words_meant("praha"), std::vector<std::string>{"Praha"});
  // The longest word the fixture allows (stem and its 10-character suffix).
  EXPECT_EQ(suggester.words_meant("bilyovitejsiho"), std::vector<std::string>{"bílýovitějšího"});
}

TEST(WordSuggester, DictionaryIsReadOnlyWhenAPossibleWordIsAsked) {
  WordSuggester suggester(kLatin2Folder);
  EXPECT_FALSE(suggester.dictionary_loaded());
  suggester.words_meant("女性");
  suggester.words_meant(std::string(500, 'a'));
  EXPECT_FALSE(suggester.dictionary_loaded());
  suggester.words_meant("zena");
  EXPECT_TRUE(suggester.dictionary_loaded());
}

TEST(WordSuggester, MissingDictionaryGivesNothingAndNoError) {
  WordSuggester suggester(kEmptyFolder);
  EXPECT_THAT(suggester.words_meant("zena"), IsEmpty());
  EXPECT_FALSE(suggester.dictionary_loaded());
  EXPECT_THAT(suggester.words_meant("zena"), IsEmpty());
}

TEST(WordSuggester, ACorrectWordGetsOnlyItsMarkedRelatives) {
  // "pes" is a word: no suggestions of the dictionary ("pas", "pec"), only the
  // spellings with other marks or case, here the name "Peš".
  EXPECT_EQ(czech().words_meant("pes"), std::vector<std::string>{"Peš"});
}

TEST(WordSuggester, AtMostEightWordsWithoutDuplicates) {
  for (const char* typed : {"dela", "rada", "pasy", "Kasa", "cesky", "sila"}) {
    SCOPED_TRACE(typed);
    const auto words = czech().words_meant(typed);
    EXPECT_FALSE(words.empty());
    expect_well_formed(words, typed);
  }
}

struct LowerCaseCase {
  const char* name;
  const char* typed;
  std::vector<std::string> meant;
  std::vector<std::string> offered;
};

class LowerCaseFirst : public ::testing::TestWithParam<LowerCaseCase> {};

TEST_P(LowerCaseFirst, ACapitalisedWordOffersItsLowerCaseFormFirst) {
  EXPECT_EQ(with_lower_case_first(GetParam().typed, GetParam().meant), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Words, LowerCaseFirst,
    ::testing::Values(
        LowerCaseCase{"capital_without_words", "Potok", {}, {"potok"}},
        LowerCaseCase{
            "capital_before_the_words", "Zena", {"Žena", "žena"}, {"zena", "Žena", "žena"}},
        LowerCaseCase{"not_repeated", "Potok", {"Potok", "potok"}, {"potok", "Potok"}},
        LowerCaseCase{"all_capitals_with_marks", "ŽENA", {}, {"žena"}},
        LowerCaseCase{"decomposed_marks", "Z\u030Cena", {}, {"žena"}},
        LowerCaseCase{"list_kept_short",
                      "Aa",
                      {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"},
                      {"aa", "a1", "a2", "a3", "a4", "a5", "a6", "a7"}},
        LowerCaseCase{"lower_case_unchanged", "zena", {"žena"}, {"žena"}},
        LowerCaseCase{"no_letters_unchanged", "12345", {}, {}}),
    czt_test::CaseName());

}  // namespace
}  // namespace suggest
