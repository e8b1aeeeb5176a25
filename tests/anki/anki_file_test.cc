#include "anki/anki_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace anki {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

notebook::SavedEntry potoka() {
  notebook::SavedEntry e;
  e.word = "potoka";
  e.base_form = "po-tok";
  e.gender = "m. neživ.";
  e.form = "potoka：単数 ２格・生格";
  e.meaning = "小川";
  e.rows = {{"pád", "jednotné číslo", "množné číslo"},
            {"1. pád", "potok", "potoky"},
            {"6. pád", "potoku, potoce", "potocích"}};
  return e;
}

// The file read back line by line: the header, then one note per distinct form of
// each entry, two tab-separated fields; a note that two entries share is written once.
TEST(AnkiFile, HeaderThenOneNotePerFormAndLine) {
  notebook::SavedEntry zena;
  zena.word = "žena";
  zena.base_form = "že-na";
  zena.rows = {{"pád", "jednotné číslo", "množné číslo"},
               {"1. pád", "žena", "ženy"},
               {"2. pád", "ženy", "žen"}};
  notebook::SavedEntry potok = potoka();
  potok.word = "potok";  // the same table saved from another of its words
  const std::string text = anki_text({potoka(), zena, potok}, "チェコ語", [](std::string_view g) {
    return g == "m. neživ." ? "男性名詞・不活動体" : "?";
  });
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "#separator:tab",
                       "#html:false",
                       "#deck:チェコ語",
                       "#notetype:Basic (and reversed card)",
                       "potok\tpotok：単数 １格・主格／男性名詞・不活動体／小川",
                       "potoky\tpotok：複数 １格・主格／男性名詞・不活動体／小川",
                       "potoku, potoce\tpotok：単数 ６格・前置格／男性名詞・不活動体／小川",
                       "potocích\tpotok：複数 ６格・前置格／男性名詞・不活動体／小川",
                       "žena\tžena：単数 １格・主格",
                       "ženy\tžena：単数 ２格・生格、複数 １格・主格",
                       "žen\tžena：複数 ２格・生格",
                   }));
  EXPECT_EQ(text.back(), '\n');
}

// The whole table names the model the word follows: it stands on every note's back
// after the gender, as on the window's copy.
TEST(AnkiFile, TheModelAfterTheGender) {
  notebook::SavedEntry e = potoka();
  e.rows = {{"pád", "jednotné číslo", "množné číslo"},
            {"1. pád", "potok", "potoky"},
            {"2. pád", "potoka", "potoků"},
            {"3. pád", "potoku", "potokům"},
            {"4. pád", "potok", "potoky"},
            {"5. pád", "potoku", "potoky"},
            {"6. pád", "potoku, potoce", "potocích"},
            {"7. pád", "potokem", "potoky"}};
  const std::vector<table::Flashcard> cards =
      anki_cards(e, [](std::string_view) { return "男性名詞・不活動体"; });
  ASSERT_EQ(cards.size(), 9u);
  EXPECT_EQ(cards[2].front, "potoka");
  EXPECT_EQ(cards[2].back, "potok：単数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）／小川");
  // Without the gender the noun's model is not known.
  e.gender.clear();
  EXPECT_EQ(anki_cards(e)[2].back, "potok：単数 ２格・生格／小川");
}

// Written a piece at a time (a large export), the text is the same, and a note that
// two entries share is still written once, whichever piece it came in.
TEST(AnkiFile, PiecesMakeTheSameText) {
  notebook::SavedEntry potok = potoka();
  potok.word = "potok";
  AnkiTextWriter writer("チェコ語");
  const std::string first = writer.notes(potoka());
  const std::string again = writer.notes(potok);
  EXPECT_EQ(lines_of(first).size(), 4u);
  EXPECT_EQ(again, "");
  EXPECT_EQ(writer.header() + first + again, anki_text({potoka(), potok}, "チェコ語"));
}

// Whatever the cells hold, each note stays one line of exactly two fields.
TEST(AnkiFile, TabsLineBreaksAndQuotesNeverBreakANote) {
  notebook::SavedEntry e;
  e.word = "a\tb\nc";
  e.base_form = "#x";
  e.meaning =
      "say \"hi\"\r\nthere\xc2\x85now\xe2\x80\xa8"
      "end";
  e.rows = {{"r\t1", "x\n\ny", "\v"}, {"\t", "\"q\"\tz"}, {}};
  notebook::SavedEntry hash;
  hash.word = "#separator:comma";
  hash.base_form = "x";
  hash.rows = {{"", "", ""}, {"", "#separator:comma", ""}};
  const std::vector<std::string> lines = lines_of(anki_text({e, hash}, "d\ne"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "#deck:d e");
  EXPECT_EQ(lines[4], "\"\"\"q\"\" z\"\t\"#x：x  y／say \"\"hi\"\"  there now end\"");
  EXPECT_EQ(lines[5], "\"#separator:comma\"\tx");
}

}  // namespace
}  // namespace anki
