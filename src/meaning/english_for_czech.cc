#include "meaning/english_for_czech.h"

#include <algorithm>
#include <limits>

#include "text/white_space.h"

namespace meaning {

std::unique_ptr<EnglishForCzech> EnglishForCzech::build(const DictdDictionary& dictionary) {
  auto text = dictionary.text().read_all();
  if (!text) return nullptr;
  std::unique_ptr<EnglishForCzech> index(new EnglishForCzech);
  index->text_ = std::move(*text);
  const std::string_view all(index->text_);
  // The 32-bit offsets of the records hold any text Dictzip accepts.
  static_assert(kMaxDictTextBytes <= std::numeric_limits<uint32_t>::max());

  // The entries of one headword in text order, for each entry's position among them
  // (sorted as indices: the lines themselves are large).
  const std::vector<IndexLine>& lines = dictionary.lines();
  std::vector<uint32_t> order(lines.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return lines[a].headword != lines[b].headword ? lines[a].headword < lines[b].headword
                                                  : lines[a].offset < lines[b].offset;
  });
  index->records_.reserve(lines.size());
  for (size_t first = 0; first < order.size();) {
    size_t last = first;
    while (last < order.size() && lines[order[last]].headword == lines[order[first]].headword)
      ++last;
    const auto translations = static_cast<uint16_t>(std::min<size_t>(last - first, 0xFFFF));
    for (size_t i = first; i < last; ++i) {
      // The index lines lie inside the text (DictdDictionary checked them).
      const IndexLine& line = lines[order[i]];
      const std::string_view entry = all.substr(line.offset, line.length);
      const size_t break_at = entry.find('\n');
      if (break_at == std::string_view::npos) continue;
      const HeadLine head = read_head_line(entry.substr(0, break_at));
      const size_t line_end = entry.find('\n', break_at + 1);
      const CzechTranslation czech =
          read_czech_translation(entry.substr(break_at + 1, line_end - break_at - 1));
      if (czech.text.empty() || head.headword.empty() || czech.text.size() > 0xFFFF ||
          head.headword.size() > 0xFFFF)
        continue;
      index->records_.push_back({static_cast<uint32_t>(czech.text.data() - all.data()),
                                 static_cast<uint32_t>(head.headword.data() - all.data()),
                                 static_cast<uint16_t>(czech.text.size()),
                                 static_cast<uint16_t>(head.headword.size()),
                                 static_cast<uint16_t>(std::min<size_t>(i - first, 0xFFFF)),
                                 translations, head.part_of_speech, czech.marked});
    }
    first = last;
  }
  std::stable_sort(
      index->records_.begin(), index->records_.end(),
      [&](const Record& a, const Record& b) { return index->czech_of(a) < index->czech_of(b); });
  index->records_.shrink_to_fit();
  return index;
}

std::vector<EnglishSource> EnglishForCzech::sources(std::string_view czech) const {
  const auto [begin, end] = std::equal_range(
      records_.begin(), records_.end(), czech, [this](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Record>) {
          return czech_of(a) < b;
        } else {
          return a < czech_of(b);
        }
      });
  std::vector<EnglishSource> out;
  for (auto r = begin; r != end; ++r) {
    const std::string_view headword =
        std::string_view(text_).substr(r->headword_offset, r->headword_length);
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const EnglishSource& s) { return s.headword == headword; });
    if (same == out.end()) {
      out.push_back(
          {std::string(headword), r->part_of_speech, r->position, r->translations, r->marked});
      continue;
    }
    // The same headword twice: its best standing counts.
    same->position = std::min<int>(same->position, r->position);
    same->marked = same->marked && r->marked;
    if (same->part_of_speech == PartOfSpeech::kUnknown) same->part_of_speech = r->part_of_speech;
  }
  return out;
}

}  // namespace meaning
