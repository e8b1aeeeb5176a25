#include "speech/czech_phonology.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace speech {
namespace {

struct Case {
  const char* czech;
  const char* ipa;
};

// The rules alone: no oracle, so every d t n before i í ě is soft unless a loan
// stem keeps it hard.
void expect_ipa(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(ipa(c.czech), c.ipa) << c.czech;
  }
}

TEST(CzechPhonologyTest, SoftensDTNBeforeIAndE) {
  expect_ipa({
      {"děti", "ˈɟɛcɪ"},
      {"dítě", "ˈɟiːcɛ"},
      {"nic", "ˈɲɪt͡s"},
      {"tělo", "ˈcɛlo"},
      {"něco", "ˈɲɛt͡so"},
      {"tisíc", "ˈcɪsiːt͡s"},
      {"ďábel", "ˈɟaːbɛl"},
      {"ťukat", "ˈcukat"},
      {"kůň", "ˈkuːɲ"},
      // y and ý leave them hard.
      {"tady", "ˈtadɪ"},
      {"noviny", "ˈnovɪnɪ"},
      {"týden", "ˈtiːdɛn"},
      {"dýka", "ˈdiːka"},
      // A doubled letter is one sound, as soft as the second.
      {"denní", "ˈdɛɲiː"},
  });
}

TEST(CzechPhonologyTest, SpeaksEAfterLabialsWithAGlide) {
  expect_ipa({
      {"oběd", "ˈobjɛt"},
      {"pět", "ˈpjɛt"},
      {"věc", "ˈvjɛt͡s"},
      {"běh", "ˈbjɛx"},
      {"město", "ˈmɲɛsto"},
      {"mně", "ˈmɲɛ"},
      {"smět", "ˈsmɲɛt"},
  });
}

TEST(CzechPhonologyTest, SpeaksChHAndRWithCaron) {
  expect_ipa({
      {"chata", "ˈxata"},
      {"ucho", "ˈuxo"},
      {"hora", "ˈɦora"},
      {"kniha", "ˈkɲɪɦa"},
      {"řeka", "ˈr̝ɛka"},
      {"moře", "ˈmor̝ɛ"},
      {"hřích", "ˈɦr̝iːx"},
      {"dřevo", "ˈdr̝ɛvo"},
      // Voiceless after a voiceless obstruent, before one, and at the end.
      {"tři", "ˈtr̝̊ɪ"},
      {"přítel", "ˈpr̝̊iːtɛl"},
      {"křeslo", "ˈkr̝̊ɛslo"},
      {"chřipka", "ˈxr̝̊ɪpka"},
      {"hořký", "ˈɦor̝̊kiː"},
      {"keř", "ˈkɛr̝̊"},
      {"lékař", "ˈlɛːkar̝̊"},
  });
}

TEST(CzechPhonologyTest, AssimilatesVoicingThroughAWholeCluster) {
  expect_ipa({
      {"kdo", "ˈɡdo"},
      {"kde", "ˈɡdɛ"},
      {"nikdo", "ˈɲɪɡdo"},
      {"kdyby", "ˈɡdɪbɪ"},
      {"svatba", "ˈsvadba"},
      {"prosba", "ˈprozba"},
      {"sbor", "ˈzbor"},
      {"leckdo", "ˈlɛd͡zɡdo"},
      {"abych byl", "ˈabɪɣ ˈbɪl"},
      {"lehký", "ˈlɛxkiː"},
      {"těžký", "ˈcɛʃkiː"},
      {"zkouška", "ˈskou̯ʃka"},
      {"odpoledne", "ˈotpolɛdnɛ"},
      {"obchod", "ˈopxot"},
      // Three obstruents: the last decides for all.
      {"vzpomenout", "ˈfspomɛnou̯t"},
      {"vždy", "ˈvʒdɪ"},
      {"vzduch", "ˈvzdux"},
      // v and ř follow the next obstruent but pass nothing back.
      {"tvůj", "ˈtvuːj"},
      {"květ", "ˈkvjɛt"},
      {"svět", "ˈsvjɛt"},
      {"dvůr", "ˈdvuːr"},
      {"všechno", "ˈfʃɛxno"},
      {"vtip", "ˈftɪp"},
      {"tři", "ˈtr̝̊ɪ"},
      // "sh" keeps the s and devoices the h.
      {"shoda", "ˈsxoda"},
      {"schody", "ˈsxodɪ"},
      {"zhasnout", "ˈzɦasnou̯t"},
      // Across a word boundary only into an obstruent.
      {"bez domova", "ˈbɛz ˈdomova"},
      {"bez tebe", "ˈbɛs ˈtɛbɛ"},
      {"led je", "ˈlɛt ˈjɛ"},
  });
}

TEST(CzechPhonologyTest, DevoicesAtTheEndOfAWord) {
  expect_ipa({
      {"zpěv", "ˈspjɛf"},
      {"lev", "ˈlɛf"},
      {"krev", "ˈkrɛf"},
      {"hrad", "ˈɦrat"},
      {"muž", "ˈmuʃ"},
      {"zub", "ˈzup"},
      {"sníh", "ˈsɲiːx"},
      {"zeď", "ˈzɛc"},
      {"mráz", "ˈmraːs"},
      {"hvozd", "ˈɦvost"},
      {"odpověď", "ˈotpovjɛc"},
  });
}

TEST(CzechPhonologyTest, MakesRLAndMSyllabic) {
  expect_ipa({
      {"vlk", "ˈvl̩k"},
      {"krk", "ˈkr̩k"},
      {"prst", "ˈpr̩st"},
      {"smrt", "ˈsmr̩t"},
      {"trh", "ˈtr̩x"},
      {"Brno", "ˈbr̩no"},
      {"jablko", "ˈjabl̩ko"},
      {"zmrzlina", "ˈzmr̩zlɪna"},
      {"vítr", "ˈviːtr̩"},
      {"bratr", "ˈbratr̩"},
      {"nesl", "ˈnɛsl̩"},
      {"sedm", "ˈsɛdm̩"},
      // Not next to a vowel, not word-initially, not m after a sonorant.
      {"sestra", "ˈsɛstra"},
      {"slunce", "ˈslunt͡sɛ"},
      {"rtuť", "ˈrtuc"},
      {"film", "ˈfɪlm"},
  });
}

TEST(CzechPhonologyTest, ReadsDiphthongsAndVowelLength) {
  expect_ipa({
      {"mouka", "ˈmou̯ka"},
      {"auto", "ˈau̯to"},
      {"euro", "ˈɛu̯ro"},
      {"ženou", "ˈʒɛnou̯"},
      {"muzeum", "ˈmuzɛum"},
      // "ej" is a vowel and j, not a diphthong.
      {"dej", "ˈdɛj"},
      {"nejlepší", "ˈnɛjlɛpʃiː"},
      {"pán", "ˈpaːn"},
      {"léto", "ˈlɛːto"},
      {"bílý", "ˈbiːliː"},
      {"móda", "ˈmoːda"},
      {"úterý", "ˈuːtɛriː"},
      {"dům", "ˈduːm"},
      {"pivo", "ˈpɪvo"},
      {"ryba", "ˈrɪba"},
      {"pes", "ˈpɛs"},
  });
}

TEST(CzechPhonologyTest, SpeaksNBeforeVelarsAsEng) {
  expect_ipa({
      {"banka", "ˈbaŋka"},
      {"venku", "ˈvɛŋku"},
      {"tank", "ˈtaŋk"},
      {"Anglie", "ˈaŋɡlɪjɛ"},
      {"ne", "ˈnɛ"},
      {"máňka", "ˈmaːɲka"},
  });
}

TEST(CzechPhonologyTest, JoinsStopsWithFollowingSibilants) {
  expect_ipa({
      {"lidský", "ˈlɪt͡skiː"},
      {"dětský", "ˈɟɛt͡skiː"},
      {"sousedství", "ˈsou̯sɛt͡stviː"},
      {"mladší", "ˈmlat͡ʃiː"},
      {"kratší", "ˈkrat͡ʃiː"},
      {"dcera", "ˈt͡sɛra"},
      {"otce", "ˈot͡sɛ"},
      {"srdce", "ˈsr̩t͡sɛ"},
      // Not where the d ends a prefix.
      {"odskočit", "ˈotskot͡ʃɪt"},
      {"podskupina", "ˈpotskupɪna"},
  });
}

TEST(CzechPhonologyTest, ReadsLoanLetters) {
  expect_ipa({
      {"taxi", "ˈtaksɪ"},
      {"existovat", "ˈɛɡzɪstovat"},
      {"džem", "ˈd͡ʒɛm"},
      {"rádio", "ˈraːɟɪjo"},  // soft without the oracle
      {"pacient", "ˈpat͡sɪjɛnt"},
      {"turismus", "ˈturɪzmus"},
      {"watt", "ˈvat"},
  });
}

TEST(CzechPhonologyTest, StressesEachWordButClitics) {
  expect_ipa({
      {"podobat se", "ˈpodobat sɛ"},
      {"smát se", "ˈsmaːt sɛ"},
      {"dělal jsem", "ˈɟɛlal jsɛm"},
      {"dělal bych", "ˈɟɛlal bɪx"},
      {"dobrý den", "ˈdobriː ˈdɛn"},
      // A clitic alone, or first, is a word like any.
      {"se", "ˈsɛ"},
      {"jsem", "ˈjsɛm"},
      {"se mnou", "ˈsɛ ˈmnou̯"},
      // Vowelless prepositions belong to the next word.
      {"v domě", "ˈvdomɲɛ"},
      {"v Praze", "ˈfprazɛ"},
      {"k domu", "ˈɡdomu"},
      {"s námi", "ˈsnaːmɪ"},
      // A word without a vowel has no syllable to stress.
      {"v", "f"},
  });
}

TEST(CzechPhonologyTest, KeepsLoanStemsHardWithoutAnOracle) {
  expect_ipa({
      {"technika", "ˈtɛxnɪka"},
      {"technický", "ˈtɛxnɪt͡skiː"},
      {"pozitivní", "ˈpozɪtɪvɲiː"},
      {"tipovat", "ˈtɪpovat"},
      {"platina", "ˈplatɪna"},
      // The stem covers only its own letters.
      {"latinský", "ˈlatɪnskiː"},
  });
}

TEST(CzechPhonologyTest, ReadsAnyCaseAndDropsWhatIsNotCzech) {
  expect_ipa({
      {"ÚTERÝ", "ˈuːtɛriː"},
      {"Praha", "ˈpraɦa"},
      {"de\xCC\x81lka", "ˈdɛːlka"},  // e and a combining acute
      {"pes😀", "ˈpɛs"},
      {"dělal/a", "ˈɟɛlal ˈa"},
      {"Frýdek-Místek", "ˈfriːdɛk ˈmiːstɛk"},
      {"  pes  ", "ˈpɛs"},
      {"Müller", "ˈmlɛr"},
  });
}

TEST(CzechPhonologyTest, TextWithoutCzechLettersGivesNothing) {
  for (const char* text : {"", " ", "123", "!?", "日本語", "\xFF\xFE", "ß", "\xCC\x81"}) {
    EXPECT_TRUE(phonemes(text).empty()) << text;
    EXPECT_EQ(ipa(text), "") << text;
  }
}

TEST(CzechPhonologyTest, MarksNucleiWordsAndStress) {
  const Phonemes got = phonemes("vlk se");
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0], (Phoneme{Sound::kV, false, true, true}));
  EXPECT_EQ(got[1], (Phoneme{Sound::kL, true, false, false}));
  EXPECT_EQ(got[2], (Phoneme{Sound::kK, false, false, false}));
  EXPECT_EQ(got[3], (Phoneme{Sound::kS, false, true, false}));
  EXPECT_EQ(got[4], (Phoneme{Sound::kE, true, false, false}));
}

// An oracle with fixed answers that records what it was asked.
class FixedOracle : public PalatalOracle {
 public:
  explicit FixedOracle(std::map<std::string, std::optional<std::vector<bool>>> answers)
      : answers_(std::move(answers)) {}

  std::optional<std::vector<bool>> palatal(std::string_view word) const override {
    asked_.emplace_back(word);
    const auto it = answers_.find(std::string(word));
    return it == answers_.end() ? std::nullopt : it->second;
  }

  const std::vector<std::string>& asked() const { return asked_; }

 private:
  std::map<std::string, std::optional<std::vector<bool>>> answers_;
  mutable std::vector<std::string> asked_;
};

TEST(CzechPhonologyTest, AsksTheOracleAboutEachWordsLettersOnly) {
  const FixedOracle oracle({});
  ipa("Politika, děti!", &oracle);
  ipa("Dělat se", &oracle);
  // Words without a d, t or n before i, í, ě raise no question.
  ipa("podobat se", &oracle);
  EXPECT_EQ(oracle.asked(), (std::vector<std::string>{"politika", "děti", "dělat"}));
}

TEST(CzechPhonologyTest, FollowsTheOracleAndFallsBackOnThePlainRule) {
  const FixedOracle oracle({
      {"politika", std::vector<bool>{false}},
      {"diplom", std::vector<bool>{false}},
      {"ticho", std::vector<bool>{true}},
      {"dieta", std::vector<bool>{false, true}},  // two answers for one question
      {"rádio", std::nullopt},
      // The loan stem wins over the oracle.
      {"technika", std::vector<bool>{true}},
  });
  EXPECT_EQ(ipa("politika", &oracle), "ˈpolɪtɪka");
  EXPECT_EQ(ipa("politika"), "ˈpolɪcɪka");
  EXPECT_EQ(ipa("diplom", &oracle), "ˈdɪplom");
  EXPECT_EQ(ipa("ticho", &oracle), "ˈcɪxo");
  EXPECT_EQ(ipa("dieta", &oracle), "ˈɟɪjɛta");
  EXPECT_EQ(ipa("rádio", &oracle), "ˈraːɟɪjo");
  EXPECT_EQ(ipa("technika", &oracle), "ˈtɛxnɪka");
}

}  // namespace
}  // namespace speech
