// The meaning of common lemmas from the table the build made of Debian's
// dictionaries (data/common_lemmas.tsv: nouns, adjectives, verbs, a few adverbs,
// pronouns, numerals and homographs, with the first English and first Japanese
// words a learner may trust, and words that must never show for them). Prints the
// precision of the first English and the first Japanese word; fails below 95 % or
// on any word that must not show.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "meaning/meaning_finder.h"

namespace meaning {
namespace {

struct Lemma {
  std::string czech;
  PartOfSpeech part;
  std::vector<std::string> english;  // acceptable first words
  std::vector<std::string> japanese;
  std::vector<std::string> forbidden;  // never shown
};

std::vector<std::string> split(const std::string& s, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find(separator, start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

PartOfSpeech part_named(const std::string& name) {
  if (name == "n") return PartOfSpeech::kNoun;
  if (name == "adj") return PartOfSpeech::kAdjective;
  if (name == "v") return PartOfSpeech::kVerb;
  if (name == "adv") return PartOfSpeech::kAdverb;
  if (name == "pron") return PartOfSpeech::kPronoun;
  if (name == "num") return PartOfSpeech::kNumeral;
  return PartOfSpeech::kUnknown;
}

std::vector<Lemma> read_lemmas() {
  std::vector<Lemma> out;
  std::ifstream in(CZT_COMMON_LEMMAS);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    fields.resize(5);
    out.push_back({fields[0], part_named(fields[1]), split(fields[2], ';'), split(fields[3], ';'),
                   split(fields[4], ';')});
  }
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

TEST(CommonLemmasTest, FirstWordsAreRightAndNoWrongWordShows) {
  const auto finder = MeaningFinder::load(CZT_MEANING_TABLE_DIR);
  ASSERT_TRUE(finder) << "no meaning table in " << CZT_MEANING_TABLE_DIR;
  const std::vector<Lemma> lemmas = read_lemmas();
  ASSERT_GE(lemmas.size(), 150u);
  int english_right = 0, japanese_right = 0, english_shown = 0, japanese_shown = 0;
  for (const Lemma& lemma : lemmas) {
    const Meaning m = finder->find(lemma.czech, lemma.part);
    const bool english_ok = !m.english.empty() && contains(lemma.english, m.english.front());
    const bool japanese_ok = !m.japanese.empty() && contains(lemma.japanese, m.japanese.front());
    english_shown += m.english.empty() ? 0 : 1;
    japanese_shown += m.japanese.empty() ? 0 : 1;
    english_right += english_ok ? 1 : 0;
    japanese_right += japanese_ok ? 1 : 0;
    for (const std::string& word : m.english)
      EXPECT_FALSE(contains(lemma.forbidden, word)) << lemma.czech << ": " << word;
    for (const std::string& word : m.japanese) {
      // "泉の" is 泉 too.
      const std::string bare = word.ends_with("の") ? word.substr(0, word.size() - 3) : word;
      EXPECT_FALSE(contains(lemma.forbidden, bare)) << lemma.czech << ": " << word;
    }
    if (!english_ok || !japanese_ok)
      std::printf("  %s%s %-10s %s / %s\n", english_ok ? " " : "E", japanese_ok ? " " : "J",
                  lemma.czech.c_str(), joined(m.english).c_str(), joined(m.japanese).c_str());
  }
  const double n = static_cast<double>(lemmas.size());
  std::printf(
      "first English right: %d of %zu (%.1f %%, %d shown); first Japanese right: %d of %zu "
      "(%.1f %%, %d shown)\n",
      english_right, lemmas.size(), 100.0 * english_right / n, english_shown, japanese_right,
      lemmas.size(), 100.0 * japanese_right / n, japanese_shown);
  EXPECT_GE(english_right, 0.95 * n);
  EXPECT_GE(japanese_right, 0.95 * n);
}

}  // namespace
}  // namespace meaning
