#include "suggest/word_suggester.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

#include "suggest/czech_marks.h"
#include "suggest/processor_time.h"
#include "text/utf8.h"

namespace suggest {
namespace {

// The typed text in composed form (a decomposed "z" + caron becomes "ž"); invalid
// UTF-8 turns into U+FFFD, which no word holds.
std::u32string composed(std::string_view typed) {
  const std::string repaired = text::repaired_utf8(typed);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_SUCCESS(status)) {
    std::string normal;
    icu::StringByteSink<std::string> sink(&normal);
    nfc->normalizeUTF8(0, icu::StringPiece(repaired.data(), static_cast<int32_t>(repaired.size())),
                       sink, nullptr, status);
    if (U_SUCCESS(status)) return text::to_utf32(normal);
  }
  return text::to_utf32(repaired);
}

bool is_latin_letter(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  return u_isalpha(static_cast<UChar32>(c)) &&
         uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_LATIN;
}

// Latin letters with at most hyphens, apostrophes and full stops between them.
bool could_be_word(std::u32string_view text) {
  bool letter = false;
  for (char32_t c : text) {
    if (is_latin_letter(c))
      letter = true;
    else if (c != U'-' && c != U'\'' && c != U'.')
      return false;
  }
  return letter;
}

bool all_lower_case(std::u32string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char32_t c) { return u_isupper(static_cast<UChar32>(c)); });
}

std::u32string lower_case(std::u32string text) {
  for (char32_t& c : text) c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return text;
}

std::u32string capitalised(std::u32string text) {
  for (char32_t& c : text) {
    if (u_isalpha(static_cast<UChar32>(c))) {
      c = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
      break;
    }
  }
  return text;
}

void add_unique(std::vector<std::string>* words, std::string word) {
  if (words->size() < WordSuggester::kMaxWords &&
      std::find(words->begin(), words->end(), word) == words->end())
    words->push_back(std::move(word));
}

// What the passes found, each in its search order.
struct Found {
  std::vector<MarkedWord> same_case;   // spellings in the typed case, likeliest first
  std::vector<MarkedWord> names;       // capitalised spellings known only so
  std::vector<std::string> suggested;  // the dictionary's own, in its order
};

// The ranking of the words meant, all of it (word_suggester.h tells it in words).
std::vector<std::string> ranked(Found found, Dictionary& dict) {
  // Base forms before inflected forms ("děla" and "dělá" both come from "dela"; the
  // base form is the likelier lookup), then the likelier spelling first.
  std::vector<std::pair<MarkedWord, bool>> same_case;
  for (MarkedWord& m : found.same_case) {
    const bool base = dict.is_base_form(text::to_utf8(m.word));
    same_case.emplace_back(std::move(m), base);
  }
  std::stable_sort(same_case.begin(), same_case.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second;
    return a.first.cost < b.first.cost;
  });
  std::vector<std::string> words;
  for (const auto& [m, base] : same_case) add_unique(&words, text::to_utf8(m.word));
  for (const MarkedWord& m : found.names) add_unique(&words, text::to_utf8(m.word));
  for (std::string& s : found.suggested) add_unique(&words, std::move(s));
  return words;
}

}  // namespace

std::vector<std::string> with_lower_case_first(std::string_view typed,
                                               std::vector<std::string> meant) {
  const std::u32string word = composed(typed);
  const std::u32string lower = lower_case(word);
  if (lower == word) return meant;
  const std::string first = text::to_utf8(lower);
  std::erase(meant, first);
  meant.insert(meant.begin(), first);
  if (meant.size() > WordSuggester::kMaxWords) meant.resize(WordSuggester::kMaxWords);
  return meant;
}

WordSuggester::WordSuggester(std::filesystem::path folder, std::chrono::milliseconds answer_time)
    : folder_(std::move(folder)), answer_time_(answer_time) {}

Dictionary* WordSuggester::dictionary() {
  if (!tried_) {
    tried_ = true;
    try {
      dictionary_ = Dictionary::open(folder_, kCzechDictionaryName);
    } catch (const std::exception&) {
      // Deliberately ignored: without a dictionary the user simply gets no words.
    }
  }
  return dictionary_.get();
}

std::vector<std::string> WordSuggester::words_meant(std::string_view typed) {
  if (typed.size() > 4 * kMaxTypedLength) return {};
  const std::u32string word = composed(typed);
  if (word.size() > kMaxTypedLength || !could_be_word(word)) return {};
  Dictionary* dict = dictionary();
  if (!dict || word.size() > dict->longest_word()) return {};
  const auto start = processor_time();
  auto used_ms = [start] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(processor_time() - start).count();
  };
  const std::function<bool()> time_is_up = [&] { return used_ms() >= kSearchTime.count(); };

  auto is_word = [dict](const std::u32string& w) { return dict->is_word(text::to_utf8(w)); };
  auto spellings = [&](const std::u32string& of,
                       const std::function<bool(const std::u32string&)>& accepted) {
    return find_marked_words(of, accepted, kMaxChecks, &dict->mark_statistics(), kCostMargin,
                             time_is_up);
  };
  Found found;
  found.same_case = spellings(word, is_word);
  // A lower-case word may stand for a name: the capitalised spellings that the
  // dictionary knows only with the capital (a capitalised common word is a word too).
  if (found.same_case.empty() && all_lower_case(word)) {
    auto is_name = [&](const std::u32string& w) { return is_word(w) && !is_word(lower_case(w)); };
    const std::u32string name = capitalised(word);
    if (is_name(name)) found.names.push_back({name, 0});
    for (MarkedWord& m : spellings(name, is_name)) found.names.push_back(std::move(m));
  }
  const std::string typed_utf8 = text::to_utf8(word);
  if (found.same_case.empty() && found.names.empty() && word.size() <= kMaxSuggestedLength &&
      word.find(U'-') == std::u32string::npos && used_ms() < kSearchTime.count() / 2 &&
      !dict->is_word(typed_utf8)) {
    const std::chrono::microseconds left =
        std::chrono::microseconds(answer_time_) - (processor_time() - start);
    for (std::string& s : dict->suggestions(typed_utf8, left))
      if (s != typed_utf8) found.suggested.push_back(std::move(s));
  }
  return ranked(std::move(found), *dict);
}

}  // namespace suggest
