// The meaning table's reader on damaged bytes: a header that does not hold is
// refused at open; damaged words and records give fewer words, never a read outside
// the bytes (the sanitizer suite runs these under AddressSanitizer).
#include "meaning/meaning_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "meaning/meaning_finder.h"
#include "meaning/table_format.h"
#include "meaning_fixture.h"

namespace meaning {
namespace {

czt_test::MeaningSources small_sources() {
  czt_test::MeaningSources s;
  s.english_czech = {{"brook", "brook <n>\npotok\n"},
                     {"creek", "creek <n>\npotok\n"},
                     {"horse", "horse <n>\nkůň\n"}};
  s.japanese_english = {
      {"小川", " [ichi1]  小川 /x/, おがわ /x/\n(noun (common) (futsuumeishi))\nbrook, creek\n"},
      {"馬", " [ichi1]  馬 /x/, うま /x/\n(noun (common) (futsuumeishi))\nhorse\n"}};
  s.word_counts = "horse%1:05:00:: 1 30\n";
  return s;
}

std::optional<MeaningTable> open_bytes(std::string bytes) {
  return MeaningTable::open(std::make_shared<HeldBytes>(std::move(bytes)));
}

table::Header header_of(const std::string& bytes) {
  table::Header h;
  std::memcpy(&h, bytes.data(), sizeof h);
  return h;
}

TEST(MeaningTableTest, ReadsWhatTheBuilderWrote) {
  const auto table = open_bytes(czt_test::meaning_table(small_sources()));
  ASSERT_TRUE(table);
  const auto potok = table->english_for("potok");
  ASSERT_EQ(potok.size(), 2u);
  EXPECT_EQ(potok[0].text, "brook");
  EXPECT_EQ(potok[0].parts, kNounBit);
  EXPECT_EQ(potok[0].shared_translations, 0);
  ASSERT_FALSE(potok[0].japanese.empty());
  EXPECT_EQ(potok[0].japanese.front().text, "小川");
  const auto horse = table->english_for("kůň");
  ASSERT_EQ(horse.size(), 1u);
  EXPECT_NEAR(horse[0].counts[kNounCount], 30, 1.5);  // kept on a log scale
  EXPECT_TRUE(table->english_for("kocka").empty());
  EXPECT_TRUE(table->english_for("").empty());
  EXPECT_TRUE(table->english_for(std::string(300, 'a')).empty());
}

// Many words, so that they fill several blocks of the top index; some share their
// first twelve bytes.
TEST(MeaningTableTest, FindsEveryWordOverManyBlocks) {
  czt_test::MeaningSources s;
  std::vector<std::string> words;
  const auto letters = [](int n) {
    std::string out;
    for (int k = 0; k < 3; ++k, n /= 26) out += static_cast<char>('a' + n % 26);
    return out;
  };
  for (int i = 0; i < 500; ++i) {
    std::string w = (i % 3 == 0 ? "dlouhé-slovo-" : "w") + letters(i * 7919 % 17576);
    words.push_back(w);
    s.english_czech.push_back(
        {"english" + std::string(1, static_cast<char>('a' + i % 26)), "english <n>\n" + w + "\n"});
  }
  const auto table = open_bytes(czt_test::meaning_table(s));
  ASSERT_TRUE(table);
  for (const std::string& w : words) EXPECT_FALSE(table->english_for(w).empty()) << w;
  EXPECT_TRUE(table->english_for("dlouhé-slovo-").empty());
  EXPECT_TRUE(table->english_for("zzz").empty());
  EXPECT_TRUE(table->english_for("a").empty());
}

// One lookup reads a bounded amount: a word with a hundred headwords gives at most
// kMaxEnglishPerCzech, a headword with thirty Japanese words at most
// kMaxJapanesePerEnglish; entries repeated under several headwords count once.
TEST(MeaningTableTest, CapsWhatOneLookupReads) {
  czt_test::MeaningSources s;
  std::string glosses;
  for (int i = 0; i < 100; ++i) {
    const std::string headword = "head" + std::string(1, static_cast<char>('a' + i / 26)) +
                                 std::string(1, static_cast<char>('a' + i % 26));
    s.english_czech.push_back({headword, headword + " <n>\nslovo\n"});
    s.english_czech.push_back({headword, headword + " <n>\nslovo\n"});  // a duplicate
  }
  for (int i = 0; i < 30; ++i) {
    const std::string word = "語" + std::to_string(i);
    s.japanese_english.push_back(
        {word, " [ichi1]  " + word + " /x/\n(noun (common) (futsuumeishi))\nheadaa\n"});
  }
  const auto table = open_bytes(czt_test::meaning_table(s));
  ASSERT_TRUE(table);
  const auto words = table->english_for("slovo");
  EXPECT_EQ(words.size(), kMaxEnglishPerCzech);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0].text, "headaa");
  EXPECT_EQ(words[0].translations, 1);  // the repeated entry once
  EXPECT_LE(words[0].japanese.size(), kMaxJapanesePerEnglish);
  EXPECT_GE(words[0].japanese.size(), 8u);
}

TEST(MeaningTableTest, RefusesADamagedHeader) {
  const std::string good = czt_test::meaning_table(small_sources());
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const auto header = [](std::function<void(table::Header&)> change) {
    return [change](std::string& bytes) {
      table::Header h = header_of(bytes);
      change(h);
      std::memcpy(bytes.data(), &h, sizeof h);
    };
  };
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"shorter than the header", [](std::string& b) { b.resize(sizeof(table::Header) - 1); }},
      {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
      {"bytes after the end", [](std::string& b) { b += '\0'; }},
      {"another magic", [](std::string& b) { b[0] = 'X'; }},
      {"another version", header([](table::Header& h) { h.version = table::kVersion + 1; })},
      {"a section past the end",
       header([](table::Header& h) { h.english.offset = h.file_size + 4; })},
      {"a section running past the end", header([](table::Header& h) { h.czech.count += 1000; })},
      {"a top index that overflows", header([](table::Header& h) { h.top.count = 0xFFFFFFFF; })},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    EXPECT_FALSE(open_bytes(bytes)) << c.name;
  }
}

// Words and records whose lengths and offsets point anywhere: the lookup answers with less.
TEST(MeaningTableTest, DamagedWordsAndRecordsGiveFewerWords) {
  const std::string good = czt_test::meaning_table(small_sources());
  const table::Header h = header_of(good);
  // The Czech words' section: "kůň" (u8 length, bytes, u8 count, 8 bytes a headword), then "potok".
  const size_t kun = h.czech.offset;
  const size_t kun_count = kun + 1 + std::string("kůň").size();
  const size_t potok = kun_count + 1 + 8;
  const size_t potok_count = potok + 1 + 5;
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    size_t potok_words;   // English headwords read for "potok"
    bool brook_japanese;  // ... and whether brook has its Japanese word
  };
  const Case cases[] = {
      {"as written", [](std::string&) {}, 2, true},
      {"a word's length past its block", [&](std::string& b) { b[kun] = '\xff'; }, 0, false},
      {"a headword count past the block", [&](std::string& b) { b[potok_count] = '\xff'; }, 2,
       true},
      {"a record's offset past its section",
       [&](std::string& b) {
         for (int i = 0; i < 4; ++i) b[potok_count + 1 + i] = '\xff';
       },
       1, false},
      {"a record's length past its section",
       [&](std::string& b) {
         b[h.english.offset] = '\xff';
         b[h.english.offset + 1] = '\xff';
       },
       1, false},
      {"texts' lengths past their records",
       [&](std::string& b) {
         for (size_t at = h.english.offset + 2; at < b.size(); ++at)
           if (static_cast<unsigned char>(b[at]) < 16) b[at] = '\xff';
       },
       0, false},
      {"Czech words out of order",
       [&](std::string& b) {
         std::string moved = b.substr(kun, potok - kun);
         b.erase(kun, potok - kun);
         b.insert(h.czech.offset + (h.czech.count - moved.size()), moved);
       },
       2, true},  // found while no later word comes before it
      {"a top index pointing past the words",
       [&](std::string& b) {
         table::TopEntry t;
         std::memcpy(&t, b.data() + h.top.offset, sizeof t);
         t.offset = 0x7FFFFFFF;
         std::memcpy(b.data() + h.top.offset, &t, sizeof t);
       },
       0, false},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    const auto table = open_bytes(bytes);
    ASSERT_TRUE(table) << c.name;
    const auto words = table->english_for("potok");
    EXPECT_EQ(words.size(), c.potok_words) << c.name;
    bool japanese = false;
    for (const EnglishView& w : words) {
      EXPECT_LE(w.japanese.size(), kMaxJapanesePerEnglish) << c.name;
      if (w.text == "brook") japanese = !w.japanese.empty() && w.japanese[0].text == "小川";
    }
    EXPECT_EQ(japanese, c.brook_japanese) << c.name;
    const auto finder = MeaningFinder::from_bytes(bytes);
    ASSERT_TRUE(finder) << c.name;
    (void)finder->find("potok", PartOfSpeech::kNoun);
  }
}

// Every byte of the table changed in turn: open refuses or lookups answer.
TEST(MeaningTableTest, SurvivesEveryChangedByte) {
  const std::string good = czt_test::meaning_table(small_sources());
  for (size_t at = 0; at < good.size(); ++at) {
    for (char value : {'\x00', '\xff', '\x7f', '\x01'}) {
      std::string bytes = good;
      bytes[at] = value;
      const auto finder = MeaningFinder::from_bytes(bytes);
      if (!finder) continue;
      for (const char* word : {"potok", "kůň", "x"})
        for (PartOfSpeech p :
             {PartOfSpeech::kUnknown, PartOfSpeech::kNoun, PartOfSpeech::kAdjective})
          (void)finder->find(word, p);
    }
  }
}

// The file reader: pieces inside the file, nothing outside it.
TEST(MeaningTableTest, ReadsTheFilePieceByPiece) {
  czt_test::ScratchFolder folder;
  czt_test::write_file(folder, "t.bin", "0123456789");
  const auto file = open_table_file(folder.file("t.bin"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 10u);
  char piece[4] = {};
  ASSERT_TRUE(file->read(6, 4, piece));
  EXPECT_EQ(std::string(piece, 4), "6789");
  EXPECT_FALSE(file->read(7, 4, piece));
  EXPECT_FALSE(file->read(11, 0, piece));
  EXPECT_FALSE(open_table_file(folder.file("none")));
  EXPECT_FALSE(open_table_file(folder.path()));  // a folder
  czt_test::write_file(folder, "empty", "");
  EXPECT_FALSE(open_table_file(folder.file("empty")));
}

}  // namespace
}  // namespace meaning
