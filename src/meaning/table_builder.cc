#include "meaning/table_builder.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "meaning/entries.h"
#include "meaning/meaning_table.h"
#include "meaning/table_format.h"
#include "text/ascii.h"

namespace meaning {
namespace {

// How much a gloss's place weighs: its sense's place in the entry, its own place in
// the sense, and how many glosses share the sense.
constexpr double kSenseWeight[] = {1.0, 0.6, 0.45, 0.35};
constexpr double kLaterSenseWeight = 0.25;
constexpr double kGlossWeight[] = {1.0, 0.7, 0.5};
constexpr double kLaterGlossWeight = 0.5;
constexpr double kQualifiedGloss = 0.7;  // "head (of state)", "take (a photo)"
constexpr double kRespectful = 0.4;      // おっしゃる beside 言う
constexpr double kKatakana = 0.5;        // ストリート beside 通り
constexpr double kConfirmed = 2.0;       // the word list gives the same word
constexpr double kPluralGloss = 0.9;     // "brothers" for "brother"

double sense_weight(size_t i) {
  return i < std::size(kSenseWeight) ? kSenseWeight[i] : kLaterSenseWeight;
}
double gloss_weight(size_t i) {
  return i < std::size(kGlossWeight) ? kGlossWeight[i] : kLaterGlossWeight;
}
double sharing_weight(size_t glosses) {
  return glosses <= 1 ? 1.0 : glosses == 2 ? 0.9 : glosses == 3 ? 0.85 : 0.8;
}

bool is_plain_english(std::string_view s) {
  if (s.empty() || s.size() > 60 || text::space_separated_words(s) > 3) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return text::is_ascii_letter(c) || c == ' ' || c == '-' || c == '\'';
  });
}

bool is_usable_czech(std::string_view s) {
  if (s.empty() || s.size() > 100 || text::space_separated_words(s) > 4) return false;
  return std::none_of(s.begin(), s.end(), [](char c) {
    return text::is_ascii_digit(c) || c == '(' || c == ')' || c == ',' || c == ';' || c == '/' ||
           c == '\t' || c == '\n';
  });
}

PartsOfSpeech parts_of_tag(std::string_view tag) {
  if (tag == "n" || tag == "pl") return kNounBit;
  if (tag == "v") return kVerbBit;
  if (tag == "adj") return kAdjectiveBit;
  if (tag == "adv") return kAdverbBit;
  if (tag == "pron") return kPronounBit;
  if (tag == "num" || tag == "numeral") return kNumeralBit;
  return 0;
}

// The tag closing a head line ("brook <n>" -> "n"), "" when there is none.
std::string_view tag_of(std::string_view head_line) {
  while (!head_line.empty() && (head_line.back() == ' ' || head_line.back() == '\r'))
    head_line.remove_suffix(1);
  if (!head_line.ends_with('>')) return {};
  const size_t open = head_line.rfind('<');
  if (open == std::string_view::npos) return {};
  return head_line.substr(open + 1, head_line.size() - open - 2);
}

// The entries of a dictionary, each text once, in the text's order: JMdict's index
// lists an entry under each of its forms.
std::vector<std::string> distinct_entries(const DictdDictionary& dictionary) {
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  for (const IndexLine& line : dictionary.lines()) {
    if (line.headword.starts_with("00database") || line.headword.starts_with("00-database"))
      continue;
    spans.push_back({line.offset, line.length});
  }
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  std::vector<std::string> out;
  out.reserve(spans.size());
  for (const auto& [offset, length] : spans)
    if (auto text = dictionary.text().read(offset, length)) out.push_back(std::move(*text));
  return out;
}

template <typename Record>
void append_records(std::string& out, const std::vector<Record>& records) {
  const size_t at = out.size();
  out.resize(at + records.size() * sizeof(Record));
  if (!records.empty())
    std::memcpy(out.data() + at, records.data(), records.size() * sizeof(Record));
}

}  // namespace

void TableBuilder::read_english_czech(const DictdDictionary& dictionary) {
  // The entries of each headword in text order: a translation's place among them.
  std::map<std::string, std::vector<std::pair<uint64_t, uint64_t>>> by_headword;
  for (const IndexLine& line : dictionary.lines())
    by_headword[std::string(line.headword)].push_back({line.offset, line.length});
  for (auto& [headword, spans] : by_headword) {
    if (!is_plain_english(headword)) continue;
    std::sort(spans.begin(), spans.end());
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    const int translations = static_cast<int>(std::min<size_t>(spans.size(), 255));
    for (size_t i = 0; i < spans.size(); ++i) {
      const auto entry = dictionary.text().read(spans[i].first, spans[i].second);
      if (!entry) continue;
      const size_t break_at = entry->find('\n');
      if (break_at == std::string::npos) continue;
      const std::string_view head(std::string_view(*entry).substr(0, break_at));
      const size_t line_end = entry->find('\n', break_at + 1);
      const CzechTranslation czech = read_czech_translation(
          std::string_view(*entry).substr(break_at + 1, line_end - break_at - 1));
      if (!is_usable_czech(czech.text)) continue;
      const std::string_view tag = tag_of(head);
      czech_.push_back({std::string(czech.text), headword,
                        static_cast<int>(std::min<size_t>(i, 255)), translations, parts_of_tag(tag),
                        czech.marked, tag == "pl"});
    }
  }
}

void TableBuilder::read_japanese_english(const DictdDictionary& dictionary) {
  for (const std::string& entry : distinct_entries(dictionary))
    jmdict_.push_back(read_jmdict_entry(entry));
}

void TableBuilder::read_english_japanese(const DictdDictionary& dictionary) {
  for (const std::string& text : distinct_entries(dictionary)) {
    const size_t break_at = text.find('\n');
    if (break_at == std::string::npos) continue;
    const std::string_view head(std::string_view(text).substr(0, break_at));
    const std::string headword = text::ascii_lowered(read_head_line(head).headword);
    if (headword.empty()) continue;
    const PartsOfSpeech parts = parts_of_tag(tag_of(head));
    const JapaneseEntry entry = read_japanese_entry(text);
    std::vector<ListWord>& words = word_list_[headword];
    for (size_t s = 0; s < entry.senses.size(); ++s) {
      for (size_t w = 0; w < entry.senses[s].words.size(); ++w) {
        const double strength = (w == 0 ? 1.0 : 0.6) / (1.0 + 0.3 * static_cast<double>(s)) *
                                (entry.senses[s].marked ? 0.3 : 1.0);
        words.push_back({entry.senses[s].words[w], parts, strength, s == 0 && w == 0});
      }
    }
  }
}

void TableBuilder::read_word_counts(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const size_t percent = line.find('%');
    const size_t space = line.find(' ');
    const size_t last_space = line.rfind(' ');
    if (percent == std::string_view::npos || percent + 1 >= line.size() ||
        space == std::string_view::npos || last_space <= space)
      continue;
    std::string lemma = text::ascii_lowered(line.substr(0, percent));
    std::replace(lemma.begin(), lemma.end(), '_', ' ');
    int count = 0;
    for (char c : line.substr(last_space + 1)) {
      if (!text::is_ascii_digit(c) || count > 10'000'000) break;
      count = count * 10 + (c - '0');
    }
    int slot;
    switch (line[percent + 1]) {
      case '1':
        slot = kNounCount;
        break;
      case '2':
        slot = kVerbCount;
        break;
      case '3':
      case '5':
        slot = kAdjectiveCount;
        break;
      case '4':
        slot = kAdverbCount;
        break;
      default:
        continue;
    }
    auto& counts = word_counts_.try_emplace(lemma, std::array<int, 4>{}).first->second;
    counts[slot] = std::min(counts[slot] + count, 65535);
  }
}

std::string TableBuilder::build() const {
  // The English headwords, and their keys as JMdict's glosses are written.
  std::map<std::string, uint32_t> english_index;  // headword -> record index
  std::vector<std::string> english;
  std::unordered_set<std::string> vocabulary;  // lower case
  for (const CzechEntry& e : czech_) {
    if (english_index.try_emplace(e.english, static_cast<uint32_t>(english.size())).second) {
      english.push_back(e.english);
      vocabulary.insert(text::ascii_lowered(e.english));
    }
  }

  // JMdict in reverse: for each English key, its Japanese words.
  struct Found {
    std::string japanese;
    double strength;
    PartsOfSpeech parts;
    bool listed_first = false;
  };
  struct KeyFacts {
    std::vector<Found> japanese;
    int glosses = 0;
    int first_glosses = 0;
  };
  std::unordered_map<std::string, KeyFacts> by_key;
  const auto confirmed = [&](const std::string& key, const std::string& japanese) {
    const auto it = word_list_.find(key);
    if (it == word_list_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const ListWord& w) { return w.japanese == japanese; });
  };
  const auto listed_first = [&](const std::string& key, const std::string& japanese) {
    const auto it = word_list_.find(key);
    if (it == word_list_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const ListWord& w) { return w.first && w.japanese == japanese; });
  };
  for (const JmdictEntry& entry : jmdict_) {
    const double commonness = entry_commonness(entry);
    for (size_t s_index = 0; s_index < entry.senses.size(); ++s_index) {
      const JmdictSense& sense = entry.senses[s_index];
      if (sense.left_out || sense.glosses.empty()) continue;
      const std::string japanese = shown_form(entry, sense);
      if (japanese.empty() || japanese.size() > 255) continue;
      const bool katakana = is_katakana_only(japanese);
      // What the gloss's wording and the word's kind make of its strength.
      const auto weights = [&](const std::string& gloss, const std::string& key) {
        double w = 1.0;
        if (gloss.find('(') != std::string::npos) w *= kQualifiedGloss;
        if (sense.respectful) w *= kRespectful;
        if (katakana) w *= kKatakana;
        if (confirmed(key, japanese)) w *= kConfirmed;
        return w;
      };
      for (size_t g = 0; g < sense.glosses.size(); ++g) {
        const std::string& gloss = sense.glosses[g];
        std::string key = gloss_key(gloss, sense.parts);
        // "the world" is the world.
        for (std::string_view article : {"the ", "a ", "an "})
          if (key.starts_with(article) && !vocabulary.contains(key)) key.erase(0, article.size());
        if (key.empty()) continue;
        double place = 1.0;
        // A plural gloss ("brothers" for 兄弟) gives the singular headword too, a little weaker.
        if ((sense.parts & kNounBit) && key.ends_with('s') && !key.ends_with("ss") &&
            vocabulary.contains(key.substr(0, key.size() - 1))) {
          if (vocabulary.contains(key)) {
            KeyFacts& plural = by_key[key];
            const double s = commonness * sense_weight(s_index) * gloss_weight(g) *
                             sharing_weight(sense.glosses.size()) * weights(gloss, key);
            plural.japanese.push_back({japanese, s, sense.parts, listed_first(key, japanese)});
          }
          key.pop_back();
          place = kPluralGloss;
        }
        if (!vocabulary.contains(key)) {
          if (g == 0 && katakana && text::is_ascii_letter(gloss.front()) && gloss.front() >= 'a') {
            // A loanword's source word glued to its first gloss ("bierbeer",
            // "pãobread"): the longest English headword it ends with.
            for (size_t cut = 2; cut + 1 < key.size(); ++cut) {
              if (vocabulary.contains(key.substr(cut))) {
                key.erase(0, cut);
                break;
              }
            }
          }
          if (!vocabulary.contains(key)) continue;
        }
        const double strength = place * commonness * sense_weight(s_index) * gloss_weight(g) *
                                sharing_weight(sense.glosses.size()) * weights(gloss, key);
        KeyFacts& facts = by_key[key];
        facts.japanese.push_back({japanese, strength, sense.parts, listed_first(key, japanese)});
        ++facts.glosses;
        if (g == 0) ++facts.first_glosses;
      }
    }
  }

  // Each English headword's facts and Japanese words, as its Czech words' entries repeat them.
  struct EnglishFacts {
    uint8_t counts[4] = {};
    uint8_t glosses = 0;
    uint8_t first_glosses = 0;
    bool in_word_list = false;
    std::vector<Found> japanese;  // kept, strongest first
    bool from_word_list = false;
  };
  std::vector<EnglishFacts> facts_of(english.size());
  for (size_t i = 0; i < english.size(); ++i) {
    EnglishFacts& w = facts_of[i];
    const std::string key = text::ascii_lowered(english[i]);
    if (const auto counts = word_counts_.find(key); counts != word_counts_.end())
      for (int c = 0; c < kWordCounts; ++c) w.counts[c] = scaled_count(counts->second[c]);
    const auto list = word_list_.find(key);
    w.in_word_list = list != word_list_.end();
    std::vector<Found> found;
    if (const auto facts = by_key.find(key); facts != by_key.end()) {
      found = facts->second.japanese;
      w.glosses = scaled_count(facts->second.glosses);
      w.first_glosses = scaled_count(facts->second.first_glosses);
    } else if (list != word_list_.end()) {
      for (const ListWord& lw : list->second)
        found.push_back({lw.japanese, lw.strength, lw.parts, lw.first});
      w.from_word_list = true;
    }
    // Each word once per part of speech, its strongest place kept.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
      if (a.japanese != b.japanese) return a.japanese < b.japanese;
      if (a.parts != b.parts) return a.parts < b.parts;
      return a.strength > b.strength;
    });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& a, const Found& b) {
                              return a.japanese == b.japanese && a.parts == b.parts;
                            }),
                found.end());
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.strength > b.strength; });
    // The strongest words, and the strongest two of each part of speech besides.
    std::vector<const Found*> kept;
    for (const Found& f : found)
      if (kept.size() < kJapaneseKept) kept.push_back(&f);
    for (PartsOfSpeech bit = 1; bit <= kOtherBit; bit = static_cast<PartsOfSpeech>(bit << 1)) {
      int taken = 0;
      for (const Found& f : found) {
        if (!(f.parts & bit) || taken == 2) continue;
        ++taken;
        if (std::find(kept.begin(), kept.end(), &f) == kept.end()) kept.push_back(&f);
      }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Found* a, const Found* b) { return a->strength > b->strength; });
    if (kept.size() > kMaxJapanesePerEnglish) kept.resize(kMaxJapanesePerEnglish);
    for (const Found* f : kept) w.japanese.push_back(*f);
  }

  // Each English headword's Czech translations, for how much of them a Czech
  // word's other headwords share.
  std::map<std::string, std::vector<const CzechEntry*>> by_czech;
  for (const CzechEntry& e : czech_) by_czech[e.czech].push_back(&e);
  std::vector<std::set<std::string_view>> translations(english.size());
  for (const CzechEntry& e : czech_) translations[english_index.at(e.english)].insert(e.czech);

  // The English records, each once.
  std::string english_bytes;
  std::vector<uint32_t> english_offset(english.size());
  for (size_t i = 0; i < english.size(); ++i) {
    const EnglishFacts& w = facts_of[i];
    std::string record;
    const auto put = [&record](uint32_t v) { record += static_cast<char>(v & 0xFF); };
    const auto put_text = [&](std::string_view t) {
      t = t.substr(0, 255);
      put(static_cast<uint32_t>(t.size()));
      record += t;
    };
    put_text(english[i]);
    put(static_cast<uint32_t>(std::min<size_t>(translations[i].size(), 255)));
    put(w.in_word_list ? table::kInWordList : 0);
    for (uint8_t c : w.counts) put(c);
    put(w.glosses);
    put(w.first_glosses);
    put(static_cast<uint32_t>(w.japanese.size()));
    for (const Found& f : w.japanese) {
      put_text(f.japanese);
      put(static_cast<uint32_t>(std::clamp(f.strength * 100.0 + 0.5, 0.0, 255.0)));
      put(f.parts);
      put((w.from_word_list ? table::kFromWordList : 0) |
          (f.listed_first ? table::kListedFirst : 0));
    }
    english_offset[i] = static_cast<uint32_t>(english_bytes.size());
    english_bytes += static_cast<char>(record.size() & 0xFF);
    english_bytes += static_cast<char>(record.size() >> 8);
    english_bytes += record;
  }

  // The Czech words, in blocks under the top index.
  std::string czech_bytes;
  std::vector<table::TopEntry> top;
  size_t words = 0;
  for (const auto& [czech, list] : by_czech) {
    // One reference per headword: its best place, labelled only when every entry is.
    std::map<std::string, CzechEntry> refs;
    for (const CzechEntry* e : list) {
      const auto [at, added] = refs.try_emplace(e->english, *e);
      if (added) continue;
      CzechEntry& r = at->second;
      r.position = std::min(r.position, e->position);
      r.parts |= e->parts;
      r.labelled = r.labelled && e->labelled;
      r.plural = r.plural || e->plural;
    }
    if (words++ % table::kBlockWords == 0) {
      table::TopEntry t{};
      std::memcpy(t.key, czech.data(), std::min<size_t>(czech.size(), table::kKeyBytes));
      t.offset = static_cast<uint32_t>(czech_bytes.size());
      top.push_back(t);
    }
    const auto put = [&czech_bytes](uint32_t v) { czech_bytes += static_cast<char>(v & 0xFF); };
    put(static_cast<uint32_t>(czech.size()));
    czech_bytes += czech;
    const size_t count = std::min(refs.size(), kMaxEnglishPerCzech);
    put(static_cast<uint32_t>(count));
    size_t written = 0;
    for (const auto& [headword, r] : refs) {
      if (written++ == count) break;
      const uint32_t i = english_index.at(headword);
      int shared = 0;
      const std::string& self = headword;  // a lambda may not capture a structured binding
      for (std::string_view t : translations[i]) {
        if (t == czech) continue;
        const bool given = std::any_of(refs.begin(), refs.end(), [&](const auto& o) {
          return o.first != self && translations[english_index.at(o.first)].contains(t);
        });
        if (given) ++shared;
      }
      for (int b = 0; b < 4; ++b) put(english_offset[i] >> (8 * b));
      put(static_cast<uint32_t>(r.position));
      put(r.parts);
      put((r.labelled ? table::kLabelled : 0) | (r.plural ? table::kPlural : 0));
      put(static_cast<uint32_t>(std::min(shared, 255)));
    }
  }

  table::Header header;
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, table::kMagic, sizeof header.magic);
  header.version = table::kVersion;
  std::string out(sizeof header, '\0');
  header.top = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(top.size())};
  append_records(out, top);
  header.czech = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(czech_bytes.size())};
  out += czech_bytes;
  header.english = {static_cast<uint32_t>(out.size()), static_cast<uint32_t>(english_bytes.size())};
  out += english_bytes;
  header.file_size = static_cast<uint32_t>(out.size());
  std::memcpy(out.data(), &header, sizeof header);
  return out;
}

}  // namespace meaning
