#include "speech/espeak_phonemes.h"

#include <espeak-ng/speak_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "speech/czech_sounds.h"
#include "speech/espeak_engine.h"

namespace speech {
namespace {

TEST(EspeakPhonemesTest, WritesTheVoicesNamesWithStress) {
  struct Case {
    const char* czech;
    const char* espeak;
  };
  const Case cases[] = {
      {"hrad", "h|R|'a|t"},
      {"přítel", "p|R^/|'i:|t|e|l"},
      {"hřích", "h|R^|'i:|x"},
      {"vlk", "v|'l-|k"},
      {"sedm", "s|'e|d|m-"},
      {"mouka", "m|'oU|k|a"},
      {"banka", "b|'a|N|k|a"},
      {"děti", "J|'e|c|i"},
      {"auto", "'aU|t|o"},
      // Only the first nucleus of a stressed word is marked; each of a clitic's is
      // marked unstressed.
      {"podobat se", "p|'o|d|o|b|a|t s|%e"},
      {"dělal bychom", "J|'e|l|a|l b|%i|x|%o|m"},
      // "t|s" is two phonemes, "ts" one.
      {"odsud", "'o|t|s|u|t"},
      {"cesta", "ts|'e|s|t|a"},
      {"v", "f"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(espeak_input(phonemes(c.czech)), c.espeak) << c.czech;
  }
}

TEST(EspeakPhonemesTest, EverySoundHasAName) {
  for (const SoundInfo& s : kSounds) {
    EXPECT_FALSE(s.espeak.empty()) << s.ipa;
    EXPECT_EQ(s.espeak.find_first_of(" |'%[]"), std::string_view::npos) << s.ipa;
  }
}

// What the voice makes of our phonemes, in its own IPA, one string per word with
// the phonemes separated by '_' (the library's phoneme trace while it synthesises).
std::vector<std::string> voice_ipa(const std::string& espeak) {
  const EspeakLock engine;
  EXPECT_FALSE(engine.failure());
  espeak_SetSynthCallback([](short*, int, espeak_EVENT*) { return 0; });
  char* trace = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&trace, &size);
  espeak_SetPhonemeTrace(espeakPHONEMES_IPA | espeakPHONEMES_SHOW | ('_' << 8), stream);
  const std::string text = "[[" + espeak + "]]";
  espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
               espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr);
  espeak_SetPhonemeTrace(0, nullptr);
  std::fclose(stream);
  std::string all(trace, size);
  std::free(trace);
  std::vector<std::string> words;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find_first_of(" \n", start);
    if (end == std::string::npos) end = all.size();
    if (end > start) words.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// The voice's IPA labels where they differ from ours for the same sound: its
// Czech e and i are our [ɛ] and [ɪ], its diphthongs end in [ʊ], its affricates
// have no tie, and its dz is labelled as the Polish one. Its [h] stands for our
// [ɦ]: the voice has no voiced glottal fricative (see kSounds).
std::string our_label(std::string_view voice) {
  static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
      {"e", "ɛ"},   {"eː", "ɛː"}, {"i", "ɪ"},   {"h", "ɦ"},   {"oʊ", "ou̯"}, {"aʊ", "au̯"},
      {"eʊ", "ɛu̯"}, {"ts", "t͡s"}, {"tʃ", "t͡ʃ"}, {"dʒ", "d͡ʒ"}, {"dʑ", "d͡z"},
  };
  for (const auto& [theirs, ours] : kLabels) {
    if (voice == theirs) return std::string(ours);
  }
  return std::string(voice);
}

TEST(EspeakPhonemesTest, TheVoiceSaysWhatTheIpaShows) {
  // Between them, every sound of kSounds.
  const char* const words[] = {
      "hrad",      "přítel", "hřích",        "vlk",     "sedm",  "bratr",  "mouka",
      "auto",      "euro",   "banka",        "děti",    "ďábel", "kůň",    "podobat se",
      "abych byl", "leckdo", "džem",         "déle",    "móda",  "pírko",  "dům",
      "ježek",     "šest",   "čaj",          "cesta",   "zpěv",  "vzduch", "gramatika",
      "chata",     "odsud",  "dělal bychom", "v Praze", "noc",
  };
  std::vector<bool> seen(std::size(kSounds), false);
  for (const char* word : words) {
    const Phonemes ours = phonemes(word);
    const std::vector<std::string> voice = voice_ipa(espeak_input(ours));
    // Our phonemes, word by word.
    std::vector<Phonemes> our_words;
    for (const Phoneme& p : ours) {
      if (p.word_start) our_words.emplace_back();
      our_words.back().push_back(p);
      seen[static_cast<size_t>(p.sound)] = true;
    }
    ASSERT_EQ(voice.size(), our_words.size()) << word;
    for (size_t w = 0; w < voice.size(); ++w) {
      const Phonemes& expected = our_words[w];
      std::vector<std::string> labels;
      int stressed_at = -1;
      size_t start = 0;
      const std::string& said = voice[w];
      while (start <= said.size()) {
        size_t end = said.find('_', start);
        if (end == std::string::npos) end = said.size();
        std::string label = said.substr(start, end - start);
        for (const std::string_view mark : {"ˈ", "ˌ"}) {
          if (const size_t at = label.find(mark); at != std::string::npos) {
            label.erase(at, mark.size());
            if (mark == "ˈ") stressed_at = static_cast<int>(labels.size());
          }
        }
        if (!label.empty()) labels.push_back(our_label(label));
        start = end + 1;
      }
      ASSERT_EQ(labels.size(), expected.size()) << word << ": " << said;
      int first_nucleus = -1;
      for (size_t k = 0; k < expected.size(); ++k) {
        const SoundInfo& sound = info(expected[k].sound);
        std::string label(sound.ipa);
        if (expected[k].syllabic && sound.sound_class != SoundClass::kVowel) label += kIpaSyllabic;
        EXPECT_EQ(labels[k], label) << word << ": " << said;
        if (expected[k].syllabic && first_nucleus < 0) first_nucleus = static_cast<int>(k);
      }
      EXPECT_EQ(stressed_at, expected[0].stressed ? first_nucleus : -1) << word << ": " << said;
    }
  }
  for (size_t s = 0; s < seen.size(); ++s) {
    EXPECT_TRUE(seen[s]) << "no word with " << kSounds[s].ipa;
  }
}

}  // namespace
}  // namespace speech
