#include "speech/espeak_palatal_oracle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "speech/czech_phonology.h"

namespace speech {
namespace {

using Answers = std::optional<std::vector<bool>>;

TEST(EspeakPalatalOracleTest, LinesUpTheVoicesPhonemesWithTheLetters) {
  struct Case {
    const char* letters;
    const char* phonemes;
    Answers expected;
  };
  const Case cases[] = {
      {"politika", "p_'o_l_i_t_,i_k_a", std::vector<bool>{false}},
      {"děti", "J_'e_c_i", std::vector<bool>{true, true}},
      {"nic", "n^_'i_ts", std::vector<bool>{true}},
      // Hard and soft d t n before e, y and ý line up but are not asked about.
      {"tenis", "t_'e_n_i_s", std::vector<bool>{false}},
      {"nikdy", "n^_'i_k_d_i", std::vector<bool>{true}},
      // "mě" is [mɲɛ]: its [ɲ] lines up with the m.
      {"měsíc", "m_n^_'e_s_i:_ts", std::vector<bool>{}},
      {"dieta", "d_'i_;_e_t_a", std::vector<bool>{false}},
      // A doubled n is one meeting.
      {"denní", "d_'e_n^_i:", std::vector<bool>{true}},
      // Spelled out letter by letter, or otherwise not lined up: no answer.
      {"nit", "e_n_i:_t_e:", std::nullopt},
      {"děti", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(palatal_from_espeak(c.letters, c.phonemes), c.expected) << c.letters;
  }
}

TEST(EspeakPalatalOracleTest, TheRealVoiceKnowsHardLoans) {
  const EspeakPalatalOracle oracle;
  EXPECT_EQ(oracle.palatal("politika"), (Answers{{false}}));
  EXPECT_EQ(oracle.palatal("diplom"), (Answers{{false}}));
  EXPECT_EQ(oracle.palatal("děti"), (Answers{{true, true}}));
  EXPECT_EQ(oracle.palatal("nic"), (Answers{{true}}));
  EXPECT_EQ(oracle.palatal("pes"), (Answers{std::vector<bool>{}}));
  // With the rules: the voice's answers, and the loan stems where it errs.
  EXPECT_EQ(ipa("politika", &oracle), "ˈpolɪtɪka");
  EXPECT_EQ(ipa("technika", &oracle), "ˈtɛxnɪka");
  EXPECT_EQ(ipa("diplom", &oracle), "ˈdɪplom");
  EXPECT_EQ(ipa("děti", &oracle), "ˈɟɛcɪ");
  EXPECT_EQ(ipa("nic", &oracle), "ˈɲɪt͡s");
}

TEST(EspeakPalatalOracleTest, AnswersFromSeveralThreadsAtOnce) {
  const EspeakPalatalOracle oracle;
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        if (oracle.palatal(t % 2 == 0 ? "politika" : "děti") !=
            (t % 2 == 0 ? Answers{{false}} : Answers{{true, true}})) {
          ++wrong[t];
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace speech
