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

bool is_plain_english(std::string_view s) {
  if (s.empty() || s.size() > 60 || word_count(s) > 3) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return text::is_ascii_letter(c) || c == ' ' || c == '-' || c == '\'';
  });
}

bool is_usable_czech(std::string_view s) {
  if (s.empty() || s.size() > 100 || word_count(s) > 4) return false;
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

// Bytes laid out as the table's sections.
class Writer {
 public:
  uint32_t text(std::string_view s) {
    s = s.substr(0, 255);
    const auto [at, added] = offsets_.try_emplace(std::string(s), 0);
    if (added) {
      at->second = static_cast<uint32_t>(strings_.size());
      strings_ += static_cast<char>(s.size());
      strings_ += s;
    }
    return at->second;
  }
  const std::string& strings() const { return strings_; }

 private:
  std::unordered_map<std::string, uint32_t> offsets_;
  std::string strings_;
};

template <typename Record>
void append_records(std::string& out, const std::vector<Record>& records) {
  const size_t at = out.size();
  out.resize(at + records.size() * sizeof(Record));
  if (!records.empty())
    std::memcpy(out.data() + at, records.data(), records.size() * sizeof(Record));
}

void align4(std::string& out) {
  while (out.size() % 4 != 0) out += '\0';
}

uint16_t thousandths(double v) {
  return static_cast<uint16_t>(std::clamp(v * 1000.0 + 0.5, 0.0, 65535.0));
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
        slot = table::kNounCount;
        break;
      case '2':
        slot = table::kVerbCount;
        break;
      case '3':
      case '5':
        slot = table::kAdjectiveCount;
        break;
      case '4':
        slot = table::kAdverbCount;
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

  Writer writer;
  // English words and their Japanese.
  std::vector<table::EnglishWord> english_words(english.size());
  std::vector<table::JapaneseRef> japanese_refs;
  for (size_t i = 0; i < english.size(); ++i) {
    table::EnglishWord& w = english_words[i];
    std::memset(&w, 0, sizeof w);
    w.text = writer.text(english[i]);
    const std::string key = text::ascii_lowered(english[i]);
    if (const auto counts = word_counts_.find(key); counts != word_counts_.end())
      for (int c = 0; c < table::kWordCounts; ++c)
        w.counts[c] = static_cast<uint16_t>(std::min(counts->second[c], 65535));
    const auto list = word_list_.find(key);
    if (list != word_list_.end()) w.flags |= table::kInWordList;

    std::vector<Found> found;
    bool from_list = false;
    if (const auto facts = by_key.find(key); facts != by_key.end()) {
      found = facts->second.japanese;
      w.gloss_count = static_cast<uint16_t>(std::min(facts->second.glosses, 65535));
      w.first_gloss_count = static_cast<uint16_t>(std::min(facts->second.first_glosses, 65535));
    } else if (list != word_list_.end()) {
      for (const ListWord& lw : list->second)
        found.push_back({lw.japanese, lw.strength, lw.parts, lw.first});
      from_list = true;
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
    double best = 0;
    for (const Found& f : found) best = std::max(best, f.strength);
    if (!from_list) w.best_strength = thousandths(best);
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
    w.first_japanese = static_cast<uint32_t>(japanese_refs.size());
    w.japanese_count = static_cast<uint16_t>(kept.size());
    for (const Found* f : kept)
      japanese_refs.push_back({writer.text(f->japanese), thousandths(f->strength), f->parts,
                               static_cast<uint8_t>((from_list ? table::kFromWordList : 0) |
                                                    (f->listed_first ? table::kListedFirst : 0))});
  }

  // Czech words, sorted by their bytes, and their English headwords.
  std::map<std::string, std::vector<const CzechEntry*>> by_czech;
  for (const CzechEntry& e : czech_) by_czech[e.czech].push_back(&e);
  // Each English headword's Czech translations, as indices of the Czech words.
  std::vector<uint32_t> czech_ids;
  {
    std::unordered_map<std::string, uint32_t> czech_index;
    for (const auto& [czech, entries] : by_czech)
      czech_index.emplace(czech, static_cast<uint32_t>(czech_index.size()));
    std::vector<std::vector<uint32_t>> translations(english.size());
    for (const CzechEntry& e : czech_) {
      std::vector<uint32_t>& t = translations[english_index.at(e.english)];
      const uint32_t id = czech_index.at(e.czech);
      if (t.size() < kMaxCzechPerEnglish && std::find(t.begin(), t.end(), id) == t.end())
        t.push_back(id);
    }
    for (size_t i = 0; i < english.size(); ++i) {
      english_words[i].first_czech = static_cast<uint32_t>(czech_ids.size());
      english_words[i].czech_count = static_cast<uint16_t>(translations[i].size());
      czech_ids.insert(czech_ids.end(), translations[i].begin(), translations[i].end());
    }
  }
  std::vector<table::CzechWord> czech_words;
  std::vector<table::EnglishRef> english_refs;
  for (const auto& [czech, entries] : by_czech) {
    // One reference per headword: its best place, labelled only when every entry is.
    std::map<uint32_t, table::EnglishRef> refs;
    for (const CzechEntry* e : entries) {
      const uint32_t index = english_index.at(e->english);
      const uint8_t flags = static_cast<uint8_t>((e->labelled ? table::kLabelled : 0) |
                                                 (e->plural ? table::kPlural : 0));
      const auto [at, added] = refs.try_emplace(
          index, table::EnglishRef{index, static_cast<uint8_t>(e->position),
                                   static_cast<uint8_t>(e->translations), e->parts, flags});
      if (added) continue;
      table::EnglishRef& r = at->second;
      r.position = std::min<uint8_t>(r.position, static_cast<uint8_t>(e->position));
      r.parts |= e->parts;
      r.flags = static_cast<uint8_t>((r.flags & flags & table::kLabelled) |
                                     ((r.flags | flags) & table::kPlural));
    }
    czech_words.push_back({writer.text(czech), static_cast<uint32_t>(english_refs.size()),
                           static_cast<uint32_t>(refs.size())});
    for (const auto& [index, ref] : refs) english_refs.push_back(ref);
  }

  std::string out(sizeof(table::Header), '\0');
  table::Header header;
  std::memset(&header, 0, sizeof header);
  std::memcpy(header.magic, table::kMagic, sizeof header.magic);
  header.version = table::kVersion;
  const auto section = [&out](auto& records) {
    align4(out);
    const table::Section s{static_cast<uint32_t>(out.size()),
                           static_cast<uint32_t>(records.size())};
    append_records(out, records);
    return s;
  };
  header.czech_words = section(czech_words);
  header.english_refs = section(english_refs);
  header.english_words = section(english_words);
  header.japanese_refs = section(japanese_refs);
  header.czech_ids = section(czech_ids);
  align4(out);
  header.strings = {static_cast<uint32_t>(out.size()),
                    static_cast<uint32_t>(writer.strings().size())};
  out += writer.strings();
  header.file_size = static_cast<uint32_t>(out.size());
  std::memcpy(out.data(), &header, sizeof header);
  return out;
}

}  // namespace meaning
