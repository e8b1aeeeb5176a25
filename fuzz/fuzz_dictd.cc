// The dictionary reader: a dictd index and a dictzip file, read as the meaning
// table's builder reads them (index lines, chunks, entries), then the table built
// from it as the English-Czech dictionary and JMdict, and looked up.
//
// Input: the index text, a NUL byte, then the .dict.dz bytes. Without a NUL the
// whole input is the .dict.dz file, read with an index of one line per 64 bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_checks.h"
#include "meaning/dictd_dictionary.h"
#include "meaning/entries.h"
#include "meaning/meaning_finder.h"
#include "meaning/table_builder.h"

using czt_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto [first, second, found] = czt_fuzz::split_at(input, '\0');
  std::string index(first);
  std::string dict(second);
  if (!found) {
    dict = std::string(input);
    index.clear();
    for (uint64_t at = 0; at < 4096; at += 64) index += "w\t" + std::to_string(at) + "\tBA\n";
  }

  if (auto file = meaning::Dictzip::open(dict)) {
    for (uint64_t offset : {uint64_t{0}, file->size() / 2, file->size()}) {
      const auto piece = file->read(offset, 100);
      if (piece) require(piece->size() == 100, "a piece has the length asked for");
    }
    if (const auto all = file->read_all())
      require(all->size() == file->size(), "the whole text has its stated size");
  }

  const auto dictionary = meaning::DictdDictionary::from_bytes(index, dict);
  if (!dictionary) return 0;
  size_t looked_up = 0;
  for (const meaning::IndexLine& line : dictionary->lines()) {
    if (++looked_up > 20) break;
    for (const std::string& entry : dictionary->entries(line.headword)) {
      require(entry.size() <= meaning::kMaxEntryBytes, "entries are bounded");
      (void)meaning::read_japanese_entry(entry);
    }
  }
  meaning::TableBuilder builder;
  builder.read_english_czech(*dictionary);
  builder.read_japanese_english(*dictionary);
  builder.read_english_japanese(*dictionary);
  const auto finder = meaning::MeaningFinder::from_bytes(builder.build());
  require(finder != nullptr, "a built table opens");
  for (const meaning::IndexLine& line : dictionary->lines()) {
    (void)finder->find(line.headword);
    break;
  }
  return 0;
}
