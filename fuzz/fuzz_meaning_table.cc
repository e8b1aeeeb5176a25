// The meaning table's reader and the JMdict entry reader on hostile bytes.
//
// The input is read twice: as a JMdict entry's text, and as a meaning table whose
// header's magic, version and size are made to agree with the input (so that the
// fuzzer explores the sections and records rather than the header's first checks).
// Lookups then follow whatever the records say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "meaning/jmdict_entry.h"
#include "meaning/meaning_finder.h"
#include "meaning/table_format.h"

using czt_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const meaning::JmdictEntry entry = meaning::read_jmdict_entry(input);
  for (const meaning::JmdictSense& sense : entry.senses) {
    require(meaning::shown_form(entry, sense).size() <= input.size(), "a form comes from the text");
    for (const std::string& gloss : sense.glosses)
      require(meaning::gloss_key(gloss, sense.parts).size() <= gloss.size(), "keys only shrink");
  }

  std::string bytes(input);
  if (bytes.size() >= sizeof(meaning::table::Header)) {
    meaning::table::Header header;
    std::memcpy(&header, bytes.data(), sizeof header);
    std::memcpy(header.magic, meaning::table::kMagic, sizeof header.magic);
    header.version = meaning::table::kVersion;
    header.file_size = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &header, sizeof header);
  }
  const auto table = meaning::MeaningTable::open(std::make_shared<meaning::HeldBytes>(bytes));
  if (!table) return 0;
  for (const char* word : {"potok", "kůň", "a"}) {
    const auto words = table->english_for(word);
    require(words.size() <= meaning::kMaxEnglishPerCzech, "headwords are capped");
    for (const meaning::EnglishView& w : words) {
      require(w.japanese.size() <= meaning::kMaxJapanesePerEnglish, "Japanese is capped");
      require(w.text.size() <= 255, "texts are capped");
    }
  }
  const auto finder = meaning::MeaningFinder::from_bytes(std::move(bytes));
  if (!finder) return 0;
  for (meaning::PartOfSpeech p : {meaning::PartOfSpeech::kUnknown, meaning::PartOfSpeech::kNoun,
                                  meaning::PartOfSpeech::kAdjective}) {
    const meaning::Meaning m = finder->find("potok", p);
    require(m.english.size() <= 3 && m.japanese.size() <= 3, "at most three words each");
  }
  return 0;
}
