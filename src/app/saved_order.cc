#include "app/saved_order.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <string>

#include "text/hyphenation.h"

namespace app {
namespace {

const std::string& text_of(const notebook::SavedLine& line, SavedOrder by, std::string& scratch) {
  switch (by) {
    case SavedOrder::kWord:
      return line.word;
    case SavedOrder::kBaseForm:
      scratch = text::without_hyphenation(line.base_form);
      return scratch;
    default:
      return line.meaning;
  }
}

}  // namespace

bool first_descending(SavedOrder by) {
  return by == SavedOrder::kLookups || by == SavedOrder::kSavedAt;
}

void sort_saved_lines(std::vector<notebook::SavedLine>& lines, SavedOrder by, bool descending) {
  if (by == SavedOrder::kLookups || by == SavedOrder::kSavedAt) {
    const auto number = [by](const notebook::SavedLine& l) {
      return by == SavedOrder::kLookups ? l.lookups : l.saved_at;
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
      return descending ? number(a) > number(b) : number(a) < number(b);
    });
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("cs"), status));
  if (U_FAILURE(status) || !collator) return;       // the store's order stays
  collator->setStrength(icu::Collator::SECONDARY);  // letters of any case together
  // Each line's sort key once, not once per comparison.
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string scratch;
    const std::string& text = text_of(lines[i], by, scratch);
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    std::string key(static_cast<size_t>(collator->getSortKey(u, nullptr, 0)), '\0');
    collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()),
                         static_cast<int32_t>(key.size()));
    keys.emplace_back(std::move(key), i);
  }
  std::stable_sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  std::vector<notebook::SavedLine> sorted;
  sorted.reserve(lines.size());
  for (const auto& [key, i] : keys) sorted.push_back(std::move(lines[i]));
  lines = std::move(sorted);
}

}  // namespace app
