#include "anki/anki_file.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace anki {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The file read back as Anki reads it: the header lines, then each note's GUID with
// its two fields.
struct ReadBack {
  std::vector<std::string> header;
  std::vector<std::pair<std::string, std::vector<std::string>>> notes;
};

ReadBack read_back(const std::string& text) {
  ReadBack file;
  for (const std::string& line : lines_of(text)) {
    if (line.starts_with("#")) {
      file.header.push_back(line);
      continue;
    }
    std::vector<std::string> columns;
    std::istringstream in(line);
    for (std::string column; std::getline(in, column, '\t');) columns.push_back(column);
    EXPECT_EQ(columns.size(), 3u) << line;
    if (columns.empty()) continue;
    const std::string guid = columns.front();
    columns.erase(columns.begin());
    file.notes.emplace_back(guid, columns);
  }
  return file;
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

notebook::SavedEntry zena() {
  notebook::SavedEntry e;
  e.word = "žena";
  e.base_form = "že-na";
  e.rows = {{"pád", "jednotné číslo", "množné číslo"},
            {"1. pád", "žena", "ženy"},
            {"2. pád", "ženy", "žen"}};
  return e;
}

const GenderName kGenderName = [](std::string_view g) {
  return g == "m. neživ." ? "男性名詞・不活動体" : "?";
};

// The header names the GUID column and Anki's stock reversed type as a Japanese Anki
// names it; then one note per distinct form of each entry, its GUID from its key
// and its two faces; a note that two words of one entry share is written once.
TEST(AnkiFile, HeaderThenOneNotePerFormWithItsGuid) {
  notebook::SavedEntry potok = potoka();
  potok.word = "potok";  // the same table saved from another of its words
  const std::string text = anki_text({potoka(), zena(), potok}, "チェコ語", {kGenderName});
  const ReadBack file = read_back(text);
  EXPECT_EQ(file.header,
            (std::vector<std::string>{"#separator:tab", "#html:false", "#guid column:1",
                                      "#notetype:基本 (裏表反転カード付き)", "#deck:チェコ語"}));
  using Note = std::pair<std::string, std::vector<std::string>>;
  EXPECT_EQ(file.notes,
            (std::vector<Note>{
                {note_guid("potok｜potok"),
                 {"potok", "potok：単数 １格・主格／男性名詞・不活動体／小川"}},
                {note_guid("potoky｜potok"),
                 {"potoky", "potok：複数 １格・主格／男性名詞・不活動体／小川"}},
                {note_guid("potoku, potoce｜potok"),
                 {"potoku, potoce", "potok：単数 ６格・前置格／男性名詞・不活動体／小川"}},
                {note_guid("potocích｜potok"),
                 {"potocích", "potok：複数 ６格・前置格／男性名詞・不活動体／小川"}},
                {note_guid("žena｜žena"), {"žena", "žena：単数 １格・主格"}},
                {note_guid("ženy｜žena"), {"ženy", "žena：単数 ２格・生格、複数 １格・主格"}},
                {note_guid("žen｜žena"), {"žen", "žena：複数 ２格・生格"}},
            }));
  EXPECT_EQ(text.back(), '\n');
}

// How each form is said goes on its card's front, after the form: on the back it
// would give the reversed card's answer away. The GUID stays the key's alone.
TEST(AnkiFile, CarriesThePronunciationGivenOnTheFront) {
  const std::vector<std::string> lines =
      lines_of(anki_text({potoka()}, "d", {.pronunciation_of = [](std::string_view form) {
                           return form == "potok" ? std::string("[ˈpotok]") : std::string();
                         }}));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], note_guid("potok｜potok") +
                          "\tpotok [ˈpotok]\tpotok：単数 １格・主格／m. neživ.／小川");
  EXPECT_EQ(lines[6],
            note_guid("potoky｜potok") + "\tpotoky\tpotok：複数 １格・主格／m. neživ.／小川");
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
  const std::vector<table::Card> cards =
      anki_cards(e, {[](std::string_view) { return "男性名詞・不活動体"; }});
  ASSERT_EQ(cards.size(), 9u);
  EXPECT_EQ(cards[2]["語形"], "potoka");
  EXPECT_EQ(cards[2]["型"], "型：hrad（硬変化）");
  EXPECT_EQ(table::face_text(cards[2], table::CardFace::kRest),
            "potok：単数 ２格・生格／男性名詞・不活動体／型：hrad（硬変化）／小川");
  // Without the gender the noun's model is not known.
  e.gender.clear();
  EXPECT_EQ(table::face_text(anki_cards(e)[2], table::CardFace::kRest),
            "potok：単数 ２格・生格／小川");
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

// A GUID is the key's alone: the same on every machine and in every export (the
// value below is what learners' Anki collections already hold), whatever else the
// note says, and different for the same form of another entry.
TEST(AnkiFile, GuidsAreTheSameAcrossExports) {
  EXPECT_EQ(note_guid("ženu｜žena"), note_guid("ženu｜žena"));
  EXPECT_EQ(note_guid("ženu｜žena").substr(0, 4), "czt-");
  EXPECT_EQ(note_guid("ženu｜žena").size(), 20u);
  EXPECT_EQ(note_guid("ženu｜žena"), "czt-b60672607e09b457");
  EXPECT_NE(note_guid("ženu｜žena"), note_guid("ženu｜hnát"));
  EXPECT_NE(note_guid("jedu｜jet·jet_1"), note_guid("jedu｜jet·jet_2"));

  // Two exports, the second after the meaning was saved anew and another entry came:
  // every note of the first has its GUID again.
  const ReadBack first = read_back(anki_text({potoka()}, "d"));
  notebook::SavedEntry later = potoka();
  later.meaning = "小川・流れ";
  const ReadBack second = read_back(anki_text({zena(), later}, "d"));
  std::map<std::string, std::string> front_by_guid;
  for (const auto& [guid, fields] : second.notes) front_by_guid[guid] = fields.front();
  ASSERT_EQ(first.notes.size(), 4u);
  for (const auto& [guid, fields] : first.notes) {
    ASSERT_TRUE(front_by_guid.count(guid)) << fields.front();
    EXPECT_EQ(front_by_guid[guid], fields.front());
  }
}

// Whatever the cells hold, each note stays one line of a GUID and two fields.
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
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[4], "#deck:d e");
  EXPECT_EQ(lines[5], note_guid("\"q\" z｜#x") +
                          "\t\"\"\"q\"\" z\"\t\"#x：x  y／say \"\"hi\"\"  there now end\"");
  EXPECT_EQ(lines[6], note_guid("#separator:comma｜x") + "\t#separator:comma\tx");
}

// The file carries no sound, whatever the caller gives: Anki's text import copies no
// media, so a "[sound:]" in it would name a file Anki lacks.
TEST(AnkiFile, CarriesNoSound) {
  CardSources sources;
  sources.sound_file_of = [](std::string_view) { return std::string("x.wav"); };
  EXPECT_EQ(anki_text({zena()}, "d", sources).find("[sound:"), std::string::npos);
  EXPECT_EQ(anki_cards(zena(), sources).front()["音声"], "[sound:x.wav]");
}

}  // namespace
}  // namespace anki
