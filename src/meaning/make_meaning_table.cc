// Makes the meaning table from Debian's files, at build time:
//
//   make_meaning_table DICTD_FOLDER WORDNET_COUNTS OUTPUT
//
// DICTD_FOLDER holds freedict-eng-ces, freedict-jpn-eng (JMdict) and
// freedict-eng-jpn (.index and .dict.dz each); WORDNET_COUNTS is WordNet's
// cntlist.rev. The table is written beside OUTPUT and renamed over it, so a failed
// run leaves no half-written table. Exits 1, saying why, when an input is missing
// or unreadable.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "meaning/dictd_dictionary.h"
#include "meaning/table_builder.h"

namespace {

std::unique_ptr<meaning::DictdDictionary> open_dictionary(const std::filesystem::path& folder,
                                                          const std::string& name) {
  auto dictionary =
      meaning::DictdDictionary::open(folder / (name + ".index"), folder / (name + ".dict.dz"));
  if (!dictionary)
    std::fprintf(stderr, "make_meaning_table: cannot read %s in %s\n", name.c_str(),
                 folder.string().c_str());
  return dictionary;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_meaning_table DICTD_FOLDER WORDNET_COUNTS OUTPUT\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::filesystem::path output = argv[3];
  meaning::TableBuilder builder;
  {
    const auto english_czech = open_dictionary(folder, "freedict-eng-ces");
    if (!english_czech) return 1;
    builder.read_english_czech(*english_czech);
  }
  {
    const auto jmdict = open_dictionary(folder, "freedict-jpn-eng");
    if (!jmdict) return 1;
    builder.read_japanese_english(*jmdict);
  }
  {
    const auto word_list = open_dictionary(folder, "freedict-eng-jpn");
    if (!word_list) return 1;
    builder.read_english_japanese(*word_list);
  }
  const auto counts = meaning::read_file(argv[2]);
  if (!counts) {
    std::fprintf(stderr, "make_meaning_table: cannot read %s\n", argv[2]);
    return 1;
  }
  builder.read_word_counts(*counts);

  const std::string table = builder.build();
  const std::filesystem::path temporary = output.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(table.data(), static_cast<std::streamsize>(table.size()));
    out.flush();
    if (!out) {
      std::fprintf(stderr, "make_meaning_table: cannot write %s\n", temporary.string().c_str());
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, output, error);
  if (error) {
    std::fprintf(stderr, "make_meaning_table: cannot write %s\n", output.string().c_str());
    std::filesystem::remove(temporary, error);
    return 1;
  }
  std::printf("make_meaning_table: %s, %zu bytes\n", output.string().c_str(), table.size());
  return 0;
}
