#include "meaning/ranking.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "meaning/jmdict_entry.h"
#include "text/ascii.h"

namespace meaning {
namespace {

constexpr size_t kSharedLook = 4;      // Japanese words of a headword compared with others'
constexpr size_t kJapaneseLook = 8;    // Japanese words of a headword counted
constexpr size_t kJapaneseVoters = 6;  // headwords whose Japanese words are counted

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

double counted(const EnglishView& w, PartOfSpeech wanted) {
  switch (wanted) {
    case PartOfSpeech::kNoun:
      return w.counts[kNounCount];
    case PartOfSpeech::kVerb:
      return w.counts[kVerbCount];
    case PartOfSpeech::kAdjective:
      return w.counts[kAdjectiveCount];
    case PartOfSpeech::kAdverb:
      return w.counts[kAdverbCount];
    case PartOfSpeech::kDeclined:
      return w.counts[kNounCount] + w.counts[kAdjectiveCount];
    default: {
      double all = 0;
      for (double c : w.counts) all += c;
      return all;
    }
  }
}

struct Weighed {
  std::string_view word;
  double strength;
  bool listed_first;
};

struct Scored {
  const EnglishView* choice;
  std::vector<Weighed> japanese;  // accepted, strongest first
  double score = 0;
};

// The Japanese words of a headword that answer `accepted`, each once at its
// strongest, strongest first; only those from JMdict or only those from the word list.
std::vector<Weighed> japanese_of(const EnglishView& w, PartsOfSpeech accepted, bool from_word_list,
                                 PartOfSpeech wanted, const RankingOptions& o) {
  std::vector<Weighed> out;
  for (const JapaneseView& j : w.japanese) {
    if (j.from_word_list != from_word_list) continue;
    if (accepted != 0 && j.parts != 0 && !(j.parts & accepted)) continue;
    double s = j.strength;
    if (wanted == PartOfSpeech::kVerb && (j.parts & kNounBit)) s *= o.verbal_noun;
    auto same =
        std::find_if(out.begin(), out.end(), [&](const Weighed& p) { return p.word == j.text; });
    if (same == out.end()) {
      out.push_back({j.text, s, j.listed_first});
    } else {
      same->strength = std::max(same->strength, s);
      same->listed_first = same->listed_first || j.listed_first;
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Weighed& a, const Weighed& b) { return a.strength > b.strength; });
  if (out.size() > kJapaneseLook) out.resize(kJapaneseLook);
  return out;
}

// The Japanese words for the headwords, best first: the chosen ones count fully,
// the others (in their order) as unchosen_weight of that.
std::vector<std::string> tally_japanese(const std::vector<const Scored*>& ranked, size_t chosen,
                                        PartsOfSpeech accepted, bool from_word_list,
                                        PartOfSpeech wanted, const RankingOptions& o) {
  std::map<std::string, double> tally;
  std::map<std::string, int> givers;
  std::map<std::string, bool> listed_first;
  std::vector<std::string> order;  // first seen first, for ties
  for (size_t k = 0; k < ranked.size(); ++k) {
    const double weight =
        (k < chosen ? 1.0 : o.unchosen_weight) / (1.0 + o.rank_decay * static_cast<double>(k));
    if (weight <= 0) break;
    auto words = japanese_of(*ranked[k]->choice, accepted, from_word_list, wanted, o);
    std::string_view suffix;
    if (wanted == PartOfSpeech::kAdjective &&
        (words.empty() || words.front().strength < o.japanese_floor)) {
      // An adjective of a noun ("jarní", of spring; "nemocný", of illness): the noun
      // with "の", when no adjective can be trusted.
      auto nouns = japanese_of(*ranked[k]->choice, kNounBit, from_word_list, wanted, o);
      if (!nouns.empty() && (words.empty() || nouns.front().strength > words.front().strength)) {
        // Only the strongest: the noun the adjective is made from has one sense here.
        words.assign(nouns.begin(), nouns.begin() + 1);
        suffix = "の";
      }
    }
    if (k >= chosen && words.empty()) continue;
    for (const Weighed& w : words) {
      auto [at, added] = tally.try_emplace(std::string(w.word) + std::string(suffix), 0.0);
      if (added) order.push_back(at->first);
      at->second += weight * w.strength;
      ++givers[at->first];
      if (k < chosen && w.listed_first) listed_first[at->first] = true;
    }
  }
  for (auto& [word, score] : tally) score *= 1.0 + o.consensus * (givers[word] - 1);
  if (tally.empty()) return {};
  // "頭" starting "頭部": the shorter word, nearly as strong, is the plainer one.
  // Not when the word list gives the longer word first ("世界", not "世").
  for (const std::string& longer : order) {
    if (is_katakana_only(longer) || listed_first[longer]) continue;
    for (const std::string& shorter : order) {
      if (shorter.size() >= longer.size() || !longer.starts_with(shorter)) continue;
      double& s = tally[shorter];
      const double l = tally[longer];
      if (s >= o.contained_share * l) s = std::max(s, l * 1.01);
    }
  }
  std::vector<std::pair<std::string, double>> best;
  for (const std::string& word : order) best.push_back({word, tally[word]});
  std::stable_sort(best.begin(), best.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> out;
  if (best.front().second < o.japanese_floor) return out;  // too weak to be trusted
  for (const auto& [word, score] : best) {
    if (out.size() == kMaxJapanese || score < best.front().second * o.japanese_share) break;
    out.push_back(word);
  }
  return out;
}

}  // namespace

Ranked rank_meaning(std::string_view czech, const std::vector<EnglishView>& choices,
                    PartOfSpeech wanted, const RankingOptions& o) {
  const bool capital_wanted = starts_with_capital(czech);
  const PartsOfSpeech wanted_bit = part_bit(wanted);
  const PartsOfSpeech accepted = accepted_parts(wanted);
  std::vector<Scored> kept;
  for (const EnglishView& c : choices) {
    if (c.text.empty() || (!capital_wanted && has_ascii_capital(c.text))) continue;
    kept.push_back({&c, {}, 0});
  }
  // The part of speech asked for, when some headword names it.
  const bool wanted_named = wanted_bit != 0 && std::any_of(kept.begin(), kept.end(), [&](auto& s) {
                              return (s.choice->parts & wanted_bit) != 0;
                            });
  if (wanted_named)
    std::erase_if(kept, [&](const Scored& s) {
      return s.choice->parts != 0 && !(s.choice->parts & wanted_bit);
    });
  const bool one_word = std::any_of(kept.begin(), kept.end(), [](const Scored& s) {
    return text::space_separated_words(s.choice->text) == 1;
  });
  if (one_word)
    std::erase_if(kept,
                  [](const Scored& s) { return text::space_separated_words(s.choice->text) > 1; });

  for (Scored& s : kept) {
    s.japanese = japanese_of(*s.choice, accepted, false, wanted, o);
    if (wanted == PartOfSpeech::kAdjective &&
        (s.japanese.empty() || s.japanese.front().strength < o.japanese_floor)) {
      auto nouns = japanese_of(*s.choice, kNounBit, false, wanted, o);  // its nouns, with "の"
      if (!nouns.empty() &&
          (s.japanese.empty() || nouns.front().strength > s.japanese.front().strength))
        s.japanese = std::move(nouns);
    }
  }
  for (Scored& s : kept) {
    const EnglishView& w = *s.choice;
    int shared = 0;
    for (const Scored& other : kept) {
      if (&other == &s) continue;
      bool shares = false;
      for (size_t i = 0; i < std::min(kSharedLook, s.japanese.size()) && !shares; ++i)
        for (size_t j = 0; j < std::min(kSharedLook, other.japanese.size()) && !shares; ++j)
          shares = s.japanese[i].word == other.japanese[j].word;
      shared += shares ? 1 : 0;
    }
    const double cohesion =
        w.shared_translations / (std::max(0, w.translations - 1) + o.cohesion_smoothing);
    // Its strongest Japanese word of the part of speech asked for.
    const double strongest = s.japanese.empty() ? 0.0 : s.japanese.front().strength;
    s.score = o.word_count_weight * std::log1p(counted(w, wanted)) + o.cohesion_weight * cohesion +
              o.strength_weight * (strongest + (w.in_word_list ? o.in_word_list : 0.0)) +
              o.gloss_weight * std::log1p(w.glosses) +
              o.first_gloss_weight * std::log1p(w.first_glosses) -
              o.translations_weight * std::log1p(w.translations) +
              (w.position == 0 ? o.first_translation : 0.0) +
              (w.position == 0 && counted(w, wanted) >= o.common_count ? o.first_common : 0.0) -
              o.late_translation * w.position / std::max(1, w.translations) +
              o.shared_sense * std::min(shared, 2) - (w.labelled ? o.labelled : 0.0) -
              (w.plural ? o.plural : 0.0);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [](const Scored& a, const Scored& b) { return a.score > b.score; });

  Ranked out;
  std::vector<const Scored*> ranked;
  size_t chosen = 0;
  for (const Scored& s : kept) {
    if (ranked.size() == kJapaneseVoters) break;
    ranked.push_back(&s);
    if (chosen < kMaxEnglish && s.score >= kept.front().score - o.english_margin &&
        chosen + 1 == ranked.size()) {
      ++chosen;
      out.english.emplace_back(s.choice->text);
    }
  }
  out.japanese = tally_japanese(ranked, chosen, accepted, false, wanted, o);
  if (out.japanese.empty()) {
    out.japanese = tally_japanese(ranked, chosen, accepted, true, wanted, o);
    out.japanese_from_word_list = !out.japanese.empty();
  }
  return out;
}

}  // namespace meaning
