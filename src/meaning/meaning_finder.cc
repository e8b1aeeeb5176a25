#include "meaning/meaning_finder.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace meaning {
namespace {

std::string lower_case(std::string_view s) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
      .toLower(icu::Locale("cs"))
      .toUTF8String(out);
  return out;
}

}  // namespace

std::unique_ptr<MeaningFinder> MeaningFinder::load(const std::filesystem::path& folder) {
  auto table = MeaningTable::open(open_table_file(folder / kTableFileName));
  if (!table) return nullptr;
  return std::unique_ptr<MeaningFinder>(new MeaningFinder(std::move(*table)));
}

std::unique_ptr<MeaningFinder> MeaningFinder::from_bytes(std::string bytes) {
  auto table = MeaningTable::open(std::make_shared<HeldBytes>(std::move(bytes)));
  if (!table) return nullptr;
  return std::unique_ptr<MeaningFinder>(new MeaningFinder(std::move(*table)));
}

Meaning MeaningFinder::find(std::string_view czech, PartOfSpeech wanted) const {
  if (czech.empty() || czech.size() > 200) return {};
  Meaning meaning = find_exact(czech, wanted);
  if (meaning.empty()) {
    const std::string lower = lower_case(czech);
    if (lower != czech) meaning = find_exact(lower, wanted);
  }
  return meaning;
}

Meaning MeaningFinder::find_exact(std::string_view czech, PartOfSpeech wanted) const {
  const std::vector<EnglishView> choices = table_.english_for(czech);
  if (choices.empty()) return {};
  Ranked ranked = rank_meaning(czech, choices, wanted);
  return {std::move(ranked.english), std::move(ranked.japanese), ranked.japanese_from_word_list};
}

MeaningSource::MeaningSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

void MeaningSource::start() {
  if (done_) return;
  done_ = true;
  try {
    finder_ = MeaningFinder::load(folder_);
  } catch (...) {
    // Deliberately ignored: a table that cannot be opened (memory, a file system
    // error) gives no meanings, and everything else goes on.
    finder_.reset();
  }
}

const MeaningFinder* MeaningSource::finder() {
  start();
  return finder_.get();
}

PartOfSpeech guess_part_of_speech(std::string_view base_form, bool has_gender) {
  if (has_gender) return PartOfSpeech::kNoun;
  if (base_form.size() < 3 || base_form.find(' ') != std::string_view::npos)
    return PartOfSpeech::kUnknown;
  if (base_form.ends_with("t") || base_form.ends_with("ci")) return PartOfSpeech::kVerb;
  if (base_form.ends_with("ý") || base_form.ends_with("í")) return PartOfSpeech::kAdjective;
  return PartOfSpeech::kUnknown;
}

}  // namespace meaning
