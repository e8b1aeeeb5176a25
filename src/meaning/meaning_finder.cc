#include "meaning/meaning_finder.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "meaning/ranking.h"

namespace meaning {
namespace {

std::string lower_case(std::string_view s) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())))
      .toLower(icu::Locale("cs"))
      .toUTF8String(out);
  return out;
}

std::unique_ptr<DictdDictionary> open_dictionary(const std::filesystem::path& folder,
                                                 const std::string& name) {
  return DictdDictionary::open(folder / (name + ".index"), folder / (name + ".dict.dz"));
}

}  // namespace

std::unique_ptr<MeaningFinder> MeaningFinder::load(const std::filesystem::path& folder) {
  std::unique_ptr<MeaningFinder> finder(new MeaningFinder);
  {
    // The English-Czech dictionary's own index is needed only while the reverse one is built.
    const auto english_czech = open_dictionary(folder, kEnglishCzechName);
    if (!english_czech) return nullptr;
    finder->english_ = EnglishForCzech::build(*english_czech);
    if (!finder->english_) return nullptr;
  }
  finder->japanese_ = open_dictionary(folder, kEnglishJapaneseName);
  // A meaning reads a few entries spread over the English-Japanese text: inflating
  // their chunks each time would cost about a millisecond; 3.5 MB kept inflated cost
  // 2 MB more than the compressed file.
  if (finder->japanese_ && !finder->japanese_->inflate_whole()) finder->japanese_.reset();
#if defined(__GLIBC__)
  // The English-Czech index and its sorting (some 10 MB) are gone; glibc keeps freed
  // memory of a thread's arena mapped unless asked to give it back.
  malloc_trim(0);
#endif
  return finder;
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
  std::vector<EnglishCandidate> candidates;
  std::vector<std::vector<JapaneseEntry>> entries;  // beside each candidate
  for (EnglishSource& source : english_->sources(czech)) {
    std::vector<JapaneseEntry> japanese;
    if (japanese_) {
      for (const std::string& entry : japanese_->entries(source.headword))
        japanese.push_back(read_japanese_entry(entry));
    }
    int senses = 0;
    for (const JapaneseEntry& e : japanese) senses += static_cast<int>(e.senses.size());
    candidates.push_back({std::move(source), senses});
    entries.push_back(std::move(japanese));
  }
  Meaning meaning;
  meaning.english = choose_english(czech, candidates, wanted);
  std::vector<JapaneseSource> sources;
  for (const std::string& english : meaning.english) {
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].source.headword == english) sources.push_back({english, entries[i]});
    }
  }
  meaning.japanese = choose_japanese(sources, wanted);
  return meaning;
}

MeaningSource::MeaningSource(std::filesystem::path folder) : folder_(std::move(folder)) {}

MeaningSource::~MeaningSource() {
  if (loading_.valid()) loading_.wait();
}

void MeaningSource::start() {
  if (loading_.valid() || done_) return;
  loading_ = std::async(std::launch::async, [folder = folder_] {
    try {
      return MeaningFinder::load(folder);
    } catch (...) {
      // Deliberately ignored: dictionaries that cannot be read (memory, a file
      // system error) give no meanings, and everything else goes on.
      return std::unique_ptr<MeaningFinder>();
    }
  });
}

const MeaningFinder* MeaningSource::finder() {
  if (!done_) {
    start();
    finder_ = loading_.get();
    done_ = true;
  }
  return finder_.get();
}

bool MeaningSource::ready() const {
  return done_ || (loading_.valid() &&
                   loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

}  // namespace meaning

namespace meaning {

PartOfSpeech guess_part_of_speech(std::string_view base_form, bool has_gender) {
  if (has_gender) return PartOfSpeech::kNoun;
  if (base_form.size() < 3 || base_form.find(' ') != std::string_view::npos)
    return PartOfSpeech::kUnknown;
  if (base_form.ends_with("t") || base_form.ends_with("ci")) return PartOfSpeech::kVerb;
  if (base_form.ends_with("ý") || base_form.ends_with("í")) return PartOfSpeech::kAdjective;
  return PartOfSpeech::kUnknown;
}

}  // namespace meaning
