#include "notebook/anki_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace notebook {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

SavedEntry potoka() {
  SavedEntry e;
  e.word = "potoka";
  e.base_form = "po-tok";
  e.gender = "m. neživ.";
  e.form = "potoka：単数 ２格・生格";
  e.meaning = "小川";
  e.rows = {{"pád", "jednotné číslo", "množné číslo"}, {"1. pád", "potok", "potoky"}, {"6. pád", "potoku, potoce", "potocích"}};
  return e;
}

// The file read back line by line: the header, then one note per entry with two
// tab-separated fields.
TEST(AnkiFile, HeaderThenOneNotePerLine) {
  SavedEntry zena;
  zena.word = "žena";
  zena.base_form = "že-na";
  zena.rows = {{"1. pád", "žena", "ženy"}};
  const std::string text =
      anki_text({potoka(), zena}, "チェコ語", [](std::string_view g) { return g == "m. neživ." ? "男性名詞・不活動体" : "?"; });
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "#separator:tab");
  EXPECT_EQ(lines[1], "#html:false");
  EXPECT_EQ(lines[2], "#deck:チェコ語");
  EXPECT_EQ(lines[3], "#notetype:Basic");
  EXPECT_EQ(lines[4],
            "potoka（potok）\t小川／男性名詞・不活動体／potoka：単数 ２格・生格／pád：jednotné číslo、množné číslo／"
            "1. pád：potok、potoky／6. pád：potoku, potoce、potocích");
  EXPECT_EQ(lines[5], "žena\t1. pád：žena、ženy");
  EXPECT_EQ(text.back(), '\n');
}

// Whatever the cells hold, each note stays one line of exactly two fields.
TEST(AnkiFile, TabsLineBreaksAndQuotesNeverBreakANote) {
  SavedEntry e;
  e.word = "a\tb\nc";
  e.base_form = "#x";
  e.meaning = "say \"hi\"\r\nthere\xc2\x85now\xe2\x80\xa8" "end";
  e.rows = {{"r\t1", "x\n\ny", "\v"}, {"\t"}, {}};
  SavedEntry hash;
  hash.word = "#separator:comma";
  const std::vector<std::string> lines = lines_of(anki_text({e, hash}, "d\ne"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "#deck:d e");
  EXPECT_EQ(lines[4], "a b c（#x）\t\"say \"\"hi\"\" there now end／r 1：x y\"");
  EXPECT_EQ(lines[5], "\"#separator:comma\"\t");
}

TEST(AnkiFile, OneLineCollapsesBlanksAndTrims) {
  EXPECT_EQ(one_line("  a \t\t b\n"), "a b");
  EXPECT_EQ(one_line(""), "");
  EXPECT_EQ(one_line("\n\t"), "");
  EXPECT_EQ(one_line("ž　ž"), "ž　ž");  // the ideographic space is text, not a control
}

}  // namespace
}  // namespace notebook
