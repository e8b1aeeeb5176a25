#include "speech/espeak_input.h"

#include <gtest/gtest.h>

#include <string>

#include "speech/czech_phonology.h"
#include "speech/czech_sounds.h"
#include "speech/espeak_phonemes.h"
#include "test_helpers.h"

namespace speech {
namespace {

struct PhonemeCase {
  const char* name;
  std::string phonemes;
  bool accepted;
  const char* detail;  // part of the refusal's detail
};

class CheckPhonemesTest : public ::testing::TestWithParam<PhonemeCase> {};

TEST_P(CheckPhonemesTest, AcceptsOnlyThePhonemeNotation) {
  const auto refused = check_phonemes(GetParam().phonemes);
  if (GetParam().accepted) {
    EXPECT_FALSE(refused) << refused->detail;
  } else {
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, SpeechFailureKind::kNothingToSpeak);
    EXPECT_NE(refused->detail.find(GetParam().detail), std::string::npos) << refused->detail;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, CheckPhonemesTest,
    ::testing::Values(
        PhonemeCase{"Syllable", "hR'at", true, ""},
        PhonemeCase{"PalatalsAndLength", "pR^'i:tel", true, ""},
        PhonemeCase{"SyllabicLAndBreaks", "'jabl-ko", true, ""},
        PhonemeCase{"SecondaryStressAndPause", "'ne:po,R^ijatelski: _:", true, ""},
        PhonemeCase{"TwoWords", "'mi:t 'ra:t", true, ""},
        PhonemeCase{"SignsOfTheBaseTables", "#a @ %a =a ||a r/ tS; r* a! a? a& \"a .a", true, ""},
        PhonemeCase{"AtTheLengthLimit", std::string(kMaxPhonemeBytes, 'a'), true, ""},
        PhonemeCase{"Empty", "", false, "no phonemes"},
        PhonemeCase{"OnlyMarks", "' , : _", false, "no phonemes"},
        PhonemeCase{"PastTheLengthLimit", std::string(kMaxPhonemeBytes + 1, 'a'), false,
                    "longer than"},
        // Closing brackets would end the phoneme input and let text through.
        PhonemeCase{"ClosingBrackets", "a]] hello [[a", false, "']' (U+005D) at byte 1"},
        PhonemeCase{"OpeningBrackets", "[[a", false, "'['"},
        PhonemeCase{"Markup", "<speak>a</speak>", false, "'<'"},
        PhonemeCase{"EntityAndMarkup", "a&amp;b;c<", false, "'<'"},
        PhonemeCase{"Backslash", "a\\b", false, "'\\'"},
        PhonemeCase{"Braces", "a{b}", false, "'{'"}, PhonemeCase{"Dollar", "$a", false, "'$'"},
        PhonemeCase{"Backtick", "a`", false, "'`'"},
        PhonemeCase{"LineBreak", "a\nb", false, "control character U+000A"},
        PhonemeCase{"Tab", "a\tb", false, "control character U+0009"},
        PhonemeCase{"Nul", std::string("a\0b", 3), false, "control character U+0000"},
        PhonemeCase{"CzechLetter",
                    "\xc5\x99"
                    "eka",
                    false, "byte 0xC5 (not ASCII)"},
        PhonemeCase{"IpaSymbol", "\xc9\xa6rat", false, "not ASCII"}),
    czt_test::CaseName());

// What the transcription hands the speaker must pass the check as it is: every
// sound of kSounds, alone and in a word, stressed and unstressed, and r l m as a
// syllable's nucleus, in the notation espeak_phonemes writes.
TEST(CheckPhonemes, PassesEverySoundOfTheTranscriptionUnchanged) {
  for (const SoundInfo& sound : kSounds) {
    for (const bool syllabic : {false, true}) {
      if (syllabic && sound.sound_class != SoundClass::kVowel && sound.espeak_syllabic.empty())
        continue;
      for (const bool stressed : {false, true}) {
        // The sound alone, then between two vowels of a word of its own after another.
        const Phonemes alone{{sound.sound, syllabic, true, stressed}};
        const Phonemes in_words{{Sound::kA, true, true, true},
                                {Sound::kA, true, true, stressed},
                                {sound.sound, syllabic, false, false},
                                {Sound::kO, true, false, false}};
        for (const Phonemes& p : {alone, in_words}) {
          const std::string input = espeak_input(p);
          const auto refused = check_phonemes(input);
          EXPECT_FALSE(refused) << sound.ipa << " in \"" << input << "\": " << refused->detail;
          EXPECT_EQ(phoneme_input(input), "[[" + input + "]]");
        }
      }
    }
  }
}

TEST(CheckPhonemes, PassesWhatTheRulesMakeOfWords) {
  for (const char* word :
       {"přítel", "vlk", "sedm", "kdo", "banka", "mouka", "podobat se", "dělal bychom", "v Praze",
        "džem", "leckdo", "nejneobhospodařovávatelnější"}) {
    const std::string input = espeak_input(phonemes(word));
    const auto refused = check_phonemes(input);
    EXPECT_FALSE(refused) << word << ": \"" << input << "\": " << refused->detail;
  }
}

TEST(PhonemeInput, WrapsThePhonemesInPhonemeBrackets) {
  EXPECT_EQ(phoneme_input("hR'at"), "[[hR'at]]");
}

struct LettersCase {
  const char* name;
  std::string word;
  std::string letters;
};

class CzechLettersTest : public ::testing::TestWithParam<LettersCase> {};

TEST_P(CzechLettersTest, KeepsOnlyCzechLettersInLowerCase) {
  EXPECT_EQ(czech_letters(GetParam().word), GetParam().letters);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CzechLettersTest,
    ::testing::Values(LettersCase{"Plain", "hrad", "hrad"},
                      LettersCase{"Capitals", "Praha", "praha"},
                      LettersCase{"AllAccentedSmall", "áčďéěíňóřšťúůýž", "áčďéěíňóřšťúůýž"},
                      LettersCase{"AllAccentedCapital", "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "áčďéěíňóřšťúůýž"},
                      LettersCase{"PunctuationDigitsAndSpaces", " kůň, 3× (!) ", "kůň"},
                      LettersCase{"PhonemeBrackets", "[[hR'at]]", "hrat"},
                      LettersCase{"Markup", "<b>pes</b>", "bpesb"},
                      LettersCase{"OtherLatinLetters", "Müller", "mller"},
                      LettersCase{"OtherScripts", "собака犬", ""}, LettersCase{"Nothing", "", ""},
                      LettersCase{"IllFormed",
                                  "p\xc5"
                                  "es\xff",
                                  "pes"},
                      LettersCase{"CutAtTheLimit", std::string(kMaxLetters + 10, 'a'),
                                  std::string(kMaxLetters, 'a')}),
    czt_test::CaseName());

}  // namespace
}  // namespace speech
