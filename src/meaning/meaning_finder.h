// What a Czech word means: English words from the English-Czech dictionary read in
// reverse, and Japanese words reached from them through the English-Japanese
// dictionary (a reference translation through English, not a Czech-Japanese
// dictionary). ranking.h decides which words are shown.
//
// No toolkit, no network, no global state. Loading reads both dictionaries (some
// tenths of a second); MeaningSource does it on a thread of its own, so nothing of
// it falls on the program's start or on the window's thread until it is needed.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meaning/dictd_dictionary.h"
#include "meaning/english_for_czech.h"
#include "meaning/entries.h"

namespace meaning {

// The FreeDict dictionaries in dictd form, as Debian installs them.
inline constexpr const char* kEnglishCzechName = "freedict-eng-ces";
inline constexpr const char* kEnglishJapaneseName = "freedict-eng-jpn";

struct Meaning {
  std::vector<std::string> english;   // best first; empty when the word is not found
  std::vector<std::string> japanese;  // through the English words; may be empty
  bool empty() const { return english.empty(); }
  bool operator==(const Meaning&) const = default;
};

class MeaningFinder {
 public:
  // Reads <folder>/<name>.index and .dict.dz of both dictionaries. Nothing when the
  // English-Czech one is missing or unusable; without a usable English-Japanese one,
  // meanings have English words only.
  static std::unique_ptr<MeaningFinder> load(const std::filesystem::path& folder);

  // The meaning of `czech` (a base form, "-" hyphenation marks removed by the caller),
  // for the part of speech wanted when it is known. Lower case is tried when the word
  // as given is not found.
  Meaning find(std::string_view czech, PartOfSpeech wanted = PartOfSpeech::kUnknown) const;

 private:
  MeaningFinder() = default;
  Meaning find_exact(std::string_view czech, PartOfSpeech wanted) const;

  std::unique_ptr<EnglishForCzech> english_;
  std::unique_ptr<DictdDictionary> japanese_;  // may be null
};

// The dictionaries, loaded once on a thread of their own from the first call of
// start() on; the object may be destroyed while they load (it waits for them).
class MeaningSource {
 public:
  explicit MeaningSource(std::filesystem::path folder);
  ~MeaningSource();
  MeaningSource(const MeaningSource&) = delete;
  MeaningSource& operator=(const MeaningSource&) = delete;

  // Starts the loading unless it has started.
  void start();
  // The finder once loaded (start()s and waits for it); null when the dictionaries
  // cannot be used.
  const MeaningFinder* finder();
  // Whether loading has ended (the finder is then ready or known to be missing).
  bool ready() const;

 private:
  std::filesystem::path folder_;
  std::future<std::unique_ptr<MeaningFinder>> loading_;
  std::unique_ptr<MeaningFinder> finder_;
  bool done_ = false;
};

// The part of speech a base form shows by its shape: a word the site gives a gender
// is a noun; without one, an infinitive ending ("-t", "-ct", "-ci") a verb, and the
// adjective endings "-ý" and "-í" an adjective; else unknown.
PartOfSpeech guess_part_of_speech(std::string_view base_form, bool has_gender);

}  // namespace meaning
