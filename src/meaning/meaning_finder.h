// What a Czech word means: English words from the English-Czech dictionary read in
// reverse, and Japanese words from JMdict read in reverse from those English words,
// as the meaning table holds them (table_builder.h makes it at build time; ranking.h
// decides which words are shown).
//
// No toolkit, no network, no global state. The table is not loaded: opening it
// reads its header and top index (about 10 kB), a lookup two small pieces of it
// (see meaning_table.h), so nothing waits for a dictionary to load and the program
// holds only what one lookup uses.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/companion_files.h"
#include "meaning/meaning_table.h"
#include "meaning/part_of_speech.h"
#include "meaning/ranking.h"

namespace meaning {

// The meaning table's file, as the build makes it and the program installs it.
inline constexpr const char* kTableFileName = files::kMeaningTableFile;

struct Meaning {
  std::vector<std::string> english;   // best first; empty when the word is not found
  std::vector<std::string> japanese;  // may be empty
  // The Japanese words come from the English-Japanese word list (a reference
  // translation through English), not from the Japanese-English dictionary.
  bool japanese_from_word_list = false;
  bool empty() const { return english.empty(); }
  bool operator==(const Meaning&) const = default;
};

class MeaningFinder {
 public:
  // Opens <folder>/kTableFileName; nothing when it is missing or its header is
  // damaged (see MeaningTable::open).
  static std::unique_ptr<MeaningFinder> load(const std::filesystem::path& folder);
  // A table held in memory (tests, the fuzz target).
  static std::unique_ptr<MeaningFinder> from_bytes(std::string bytes);

  // The meaning of `czech` (a base form, "-" hyphenation marks removed by the caller),
  // for the part of speech wanted when it is known. Lower case is tried when the word
  // as given is not found.
  Meaning find(std::string_view czech, PartOfSpeech wanted = PartOfSpeech::kUnknown) const;

 private:
  explicit MeaningFinder(MeaningTable table) : table_(std::move(table)) {}
  Meaning find_exact(std::string_view czech, PartOfSpeech wanted) const;

  MeaningTable table_;
};

// The meaning table, opened once at the first need: opening it is cheap enough for
// the window's thread, so there is no loading to wait for.
class MeaningSource {
 public:
  explicit MeaningSource(std::filesystem::path folder);
  MeaningSource(const MeaningSource&) = delete;
  MeaningSource& operator=(const MeaningSource&) = delete;

  // Opens the table unless it is open (or known to be missing).
  void start();
  // The finder (start()s first); null when the table cannot be used.
  const MeaningFinder* finder();
  // Whether start() has run (the finder is then ready or known to be missing).
  bool ready() const { return done_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<MeaningFinder> finder_;
  bool done_ = false;
};

// The part of speech a base form shows by its shape: a word the site gives a gender
// is a noun; without one, an infinitive ending ("-t", "-ct", "-ci") a verb, and the
// adjective endings "-ý" and "-í" an adjective; else unknown.
PartOfSpeech guess_part_of_speech(std::string_view base_form, bool has_gender);

}  // namespace meaning
