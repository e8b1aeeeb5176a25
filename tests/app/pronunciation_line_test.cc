#include "app/pronunciation_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

TEST(PronunciationLineTest, TheBaseFormThenTheTypedWordWhenItIsSaidOtherwise) {
  struct Case {
    const char* base;
    const char* typed;
    const char* line;
  };
  const Case cases[] = {
      {"hrad", "hrad", "発音：[ˈɦrat]"},
      {"hrad", "hradu", "発音：[ˈɦrat]　hradu [ˈɦradu]"},
      // Said alike: letter case, blanks around it.
      {"hrad", "Hrad", "発音：[ˈɦrat]"},
      {"hrad", " hrad\t", "発音：[ˈɦrat]"},
      {"přítel", "přátelé", "発音：[ˈpr̝̊iːtɛl]　přátelé [ˈpr̝̊aːtɛlɛː]"},
      {"podobat se", "podobám se", "発音：[ˈpodobat sɛ]　podobám se [ˈpodobaːm sɛ]"},
      // The typed word as typed, trimmed and on one line.
      {"potok", " Potoků\n", "発音：[ˈpotok]　Potoků [ˈpotokuː]"},
      {"hrad", "hra\ndu", "発音：[ˈɦrat]　hra du [ˈɦra ˈdu]"},
      // A typed word without Czech letters has no pronunciation of its own.
      {"hrad", "123", "発音：[ˈɦrat]"},
      // No base form: the typed word alone, named.
      {"", "hradu", "発音：hradu [ˈɦradu]"},
      {"—", "hradu", "発音：hradu [ˈɦradu]"},
      {"", "", ""},
      {"123", "犬", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pronunciation_line(c.base, c.typed, nullptr), c.line) << c.base << " / " << c.typed;
  }
}

// An oracle that keeps every d, t, n it is asked about hard: what it answers is
// what the line shows.
class HardOracle : public speech::PalatalOracle {
 public:
  std::optional<std::vector<bool>> palatal(std::string_view word) const override {
    asked.emplace_back(word);
    return std::vector<bool>(1, false);
  }
  mutable std::vector<std::string> asked;
};

TEST(PronunciationLineTest, AsksTheOracleAboutBothWords) {
  const HardOracle oracle;
  EXPECT_EQ(pronunciation_line("nic", "nit", &oracle), "発音：[ˈnɪt͡s]　nit [ˈnɪt]");
  EXPECT_EQ(oracle.asked, (std::vector<std::string>{"nic", "nit"}));
  EXPECT_EQ(pronunciation_line("nic", "nic", nullptr), "発音：[ˈɲɪt͡s]");
}

TEST(PronunciationLineTest, FormsOfACellEachInBrackets) {
  struct Case {
    const char* cell;
    const char* ipa;
  };
  const Case cases[] = {
      {"potok", "[ˈpotok]"},
      {"potoku, potoce", "[ˈpotoku], [ˈpotot͡sɛ]"},
      {"mohl/mohla", "[ˈmoɦl̩], [ˈmoɦla]"},
      // One form of several words.
      {"podobal jsem se", "[ˈpodobal jsɛm sɛ]"},
      {"—", ""},
      {"", ""},
      {"—, potoce", "[ˈpotot͡sɛ]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms_ipa(c.cell, nullptr), c.ipa) << c.cell;
    EXPECT_EQ(pronunciation_tooltip(c.cell, nullptr), *c.ipa ? std::string("発音：") + c.ipa : "")
        << c.cell;
  }
}

TEST(PronunciationLineTest, ReadsOnlyTheStartOfAHugeCell) {
  std::string cell;
  while (cell.size() < 2 * kMaxPronouncedChars) cell += "pes, ";
  const std::string ipa = forms_ipa(cell + "hrad", nullptr);
  EXPECT_EQ(ipa.rfind("[ˈpɛs]", 0), 0u);
  EXPECT_EQ(ipa.find("ɦrat"), std::string::npos);
  EXPECT_LE(ipa.size(), kMaxPronouncedChars * 4);
}

}  // namespace
}  // namespace app
