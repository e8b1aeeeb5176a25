#include "meaning/ranking.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace meaning {
namespace {

constexpr size_t kMaxPhraseWords = 3;

size_t word_count(std::string_view s) {
  size_t words = 0;
  bool in_word = false;
  for (char c : s) {
    const bool space = c == ' ';
    if (!space && !in_word) ++words;
    in_word = !space;
  }
  return words;
}

bool has_ascii_capital(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// A Czech capital at the start, enough to tell a name ("Praha") from a word.
bool starts_with_capital(std::string_view s) {
  if (s.empty()) return false;
  if (s[0] >= 'A' && s[0] <= 'Z') return true;
  for (std::string_view capital :
       {"Á", "Č", "Ď", "É", "Ě", "Í", "Ň", "Ó", "Ř", "Š", "Ť", "Ú", "Ů", "Ý", "Ž"})
    if (s.starts_with(capital)) return true;
  return false;
}

// Letters, spaces, hyphens and apostrophes only.
bool is_plain_headword(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '\'' ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

bool matches(PartOfSpeech wanted, PartOfSpeech got) {
  return wanted == PartOfSpeech::kUnknown || wanted == got;
}

double english_score(const EnglishCandidate& c) {
  const EnglishSource& s = c.source;
  double score = 0;
  if (c.japanese_senses > 0) score += 3.0 + 0.4 * std::min(c.japanese_senses, 8);
  score += 0.6 * std::log2(1.0 + std::min(s.translations, 32));
  if (s.position == 0) {
    score += 0.6;
  } else if (s.position < 3) {
    score += 0.3;
  }
  // A rare English word whose first translation is another Czech word: the Czech
  // word is one of its side senses ("blackjack" for oko).
  if (s.translations <= 2 && s.position > 0) score -= 1.0;
  if (s.marked) score -= 2.5;
  if (word_count(s.headword) > 1) score -= 1.5;
  return score;
}

bool has_kanji_like(std::string_view word) { return !is_kana_only(word); }

}  // namespace

std::vector<std::string> choose_english(std::string_view czech,
                                        const std::vector<EnglishCandidate>& candidates,
                                        PartOfSpeech wanted) {
  const bool capital_wanted = starts_with_capital(czech);
  std::vector<const EnglishCandidate*> kept;
  for (const EnglishCandidate& c : candidates) {
    const std::string& h = c.source.headword;
    if (h.empty() || !is_plain_headword(h) || word_count(h) > kMaxPhraseWords) continue;
    if (!capital_wanted && has_ascii_capital(h)) continue;
    kept.push_back(&c);
  }
  const bool one_word_exists = std::any_of(kept.begin(), kept.end(), [](const EnglishCandidate* c) {
    return word_count(c->source.headword) == 1;
  });
  if (one_word_exists)
    std::erase_if(kept,
                  [](const EnglishCandidate* c) { return word_count(c->source.headword) > 1; });
  const bool wanted_exists = std::any_of(kept.begin(), kept.end(), [&](const EnglishCandidate* c) {
    return c->source.part_of_speech == wanted;
  });
  if (wanted != PartOfSpeech::kUnknown && wanted_exists)
    std::erase_if(kept, [&](const EnglishCandidate* c) {
      return c->source.part_of_speech != wanted &&
             c->source.part_of_speech != PartOfSpeech::kUnknown;
    });

  std::vector<std::pair<double, const EnglishCandidate*>> scored;
  for (const EnglishCandidate* c : kept) scored.push_back({english_score(*c), c});
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (const auto& [score, c] : scored) {
    if (out.size() == kMaxEnglish || score < scored.front().first - kEnglishMargin) break;
    out.push_back(c->source.headword);
  }
  return out;
}

std::vector<std::string> choose_japanese(const std::vector<JapaneseSource>& sources,
                                         PartOfSpeech wanted) {
  struct Tally {
    double score = 0;
    size_t first_seen = 0;
    std::vector<size_t> givers;  // indices of the English words that give the word
  };
  std::map<std::string, Tally> tallies;
  size_t seen = 0;
  // Readings wait until every English word has been read: another may give them as words.
  std::map<std::string, std::vector<size_t>> readings;
  for (size_t e = 0; e < sources.size(); ++e) {
    const JapaneseSource& source = sources[e];
    const double english_weight = 1.0 / (1.0 + 0.35 * static_cast<double>(e));
    const bool capital = has_ascii_capital(source.english.substr(0, 1));
    const bool wanted_exists =
        std::any_of(source.entries.begin(), source.entries.end(),
                    [&](const JapaneseEntry& entry) { return entry.part_of_speech == wanted; });
    for (const JapaneseEntry& entry : source.entries) {
      if (entry.part_of_speech == PartOfSpeech::kProperNoun && !capital) continue;
      if (wanted_exists && !matches(wanted, entry.part_of_speech)) continue;
      for (const JapaneseSense& sense : entry.senses) {
        const double sense_weight = sense.marked ? 0.3 : 1.0;
        bool kanji_before = false;
        for (size_t i = 0; i < sense.words.size(); ++i) {
          const std::string& word = sense.words[i];
          if (kanji_before && is_kana_only(word)) {
            readings[word].push_back(e);
            continue;
          }
          kanji_before = kanji_before || has_kanji_like(word);
          Tally& t = tallies[word];
          if (t.givers.empty() && t.score == 0) t.first_seen = seen++;
          t.score += english_weight * sense_weight * (i == 0 ? 1.0 : 0.6);
          if (std::find(t.givers.begin(), t.givers.end(), e) == t.givers.end())
            t.givers.push_back(e);
        }
      }
    }
  }
  // A reading that another English word gives as a word counts as given once more.
  for (auto& [word, givers] : readings) {
    auto t = tallies.find(word);
    if (t == tallies.end()) continue;
    for (size_t e : givers)
      if (std::find(t->second.givers.begin(), t->second.givers.end(), e) == t->second.givers.end())
        t->second.givers.push_back(e);
  }
  std::vector<std::pair<std::string, Tally>> ranked(tallies.begin(), tallies.end());
  for (auto& [word, t] : ranked) t.score += 1.0 * static_cast<double>(t.givers.size() - 1);
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.second.score != b.second.score) return a.second.score > b.second.score;
    return a.second.first_seen < b.second.first_seen;
  });
  std::vector<std::string> out;
  for (const auto& [word, t] : ranked) {
    if (out.size() == kMaxJapanese || t.score < ranked.front().second.score * kJapaneseShare) break;
    out.push_back(word);
  }
  return out;
}

}  // namespace meaning
