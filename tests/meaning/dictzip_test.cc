#include "meaning/dictzip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "dictd_writer.h"

namespace meaning {
namespace {

// 700 bytes of distinct text: a misplaced chunk shows as wrong bytes.
std::string sample_text() {
  std::string text;
  for (int i = 0; text.size() < 700; ++i) text += "entry " + std::to_string(i) + " řádek\n";
  return text.substr(0, 700);
}

TEST(DictzipTest, ReadsPiecesWithinAndAcrossChunks) {
  const std::string text = sample_text();
  for (const std::string& bytes : {czt_test::dictzip(text, 64), czt_test::plain_gzip(text)}) {
    auto file = Dictzip::open(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), text.size());
    struct Piece {
      uint64_t offset, length;
    };
    for (const Piece p : {Piece{0, 1}, Piece{0, 64}, Piece{63, 2}, Piece{60, 200}, Piece{640, 60},
                          Piece{699, 1}, Piece{0, 700}, Piece{700, 0}}) {
      auto piece = file->read(p.offset, p.length);
      ASSERT_TRUE(piece) << p.offset << "+" << p.length;
      EXPECT_EQ(*piece, text.substr(p.offset, p.length)) << p.offset << "+" << p.length;
    }
    EXPECT_EQ(file->read_all(), text);
  }
}

TEST(DictzipTest, RefusesPiecesOutsideTheText) {
  auto file = Dictzip::open(czt_test::dictzip(sample_text(), 64));
  ASSERT_TRUE(file);
  constexpr uint64_t kHuge = std::numeric_limits<uint64_t>::max();
  struct Case {
    uint64_t offset, length;
  };
  for (const Case c : {Case{700, 1}, Case{699, 2}, Case{701, 0}, Case{0, 701}, Case{kHuge, 1},
                       Case{1, kHuge}, Case{kHuge, kHuge}, Case{0, kMaxPieceBytes + 1}}) {
    EXPECT_FALSE(file->read(c.offset, c.length)) << c.offset << "+" << c.length;
  }
}

// Offsets into a dictzip file of sample_text() in 64-byte chunks (11 chunks).
constexpr size_t kExtraLength = 10;  // XLEN
constexpr size_t kChunkLength = 18;  // CHLEN in the RA subfield
constexpr size_t kChunkCount = 20;   // CHCNT
constexpr size_t kFirstSize = 22;    // the first chunk's compressed size
constexpr size_t kRaVersion = 16;

void set16(std::string& b, size_t at, uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// Damaged files: open() refuses them, or every read that needs a damaged chunk
// fails; nothing is read outside the bytes (the sanitizer build checks that).
TEST(DictzipTest, DamagedFilesGiveNoText) {
  const std::string good = czt_test::dictzip(sample_text(), 64);
  ASSERT_EQ(good.substr(12, 2), "RA");
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::string& b) { b.clear(); }},
      {"not gzip", [](std::string& b) { b[0] = 'P'; }},
      {"header only", [](std::string& b) { b.resize(14); }},
      {"cut in the chunk table", [](std::string& b) { b.resize(kFirstSize + 1); }},
      {"cut in the chunks", [](std::string& b) { b.resize(b.size() / 2); }},
      {"trailer missing", [](std::string& b) { b.resize(b.size() - 8); }},
      {"extra field longer than the file", [](std::string& b) { set16(b, kExtraLength, 0xFFFF); }},
      {"chunk table pointing past the end", [](std::string& b) { set16(b, kFirstSize, 0xFFFF); }},
      {"no chunks", [](std::string& b) { set16(b, kChunkCount, 0); }},
      {"more chunks than sizes", [](std::string& b) { set16(b, kChunkCount, 0xFFFF); }},
      {"chunk length zero", [](std::string& b) { set16(b, kChunkLength, 0); }},
      {"unknown table version", [](std::string& b) { set16(b, kRaVersion, 2); }},
      {"a chunk's size zero", [](std::string& b) { set16(b, kFirstSize, 0); }},
      {"last chunk overwritten",
       [](std::string& b) {
         for (size_t i = b.size() - 30; i < b.size() - 8; ++i) b[i] = static_cast<char>(0xFF);
       }},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    auto file = Dictzip::open(bytes);
    EXPECT_FALSE(file && file->read_all()) << c.name;
  }
}

TEST(DictzipTest, ADamagedChunkFailsOnlyTheReadsThatNeedIt) {
  const std::string text = sample_text();
  std::string bytes = czt_test::dictzip(text, 64);
  // The third chunk's bytes, found from the sizes in the table.
  const size_t data = kFirstSize + 2 * 11;
  const size_t first = static_cast<unsigned char>(bytes[kFirstSize]) |
                       static_cast<unsigned char>(bytes[kFirstSize + 1]) << 8;
  const size_t second = static_cast<unsigned char>(bytes[kFirstSize + 2]) |
                        static_cast<unsigned char>(bytes[kFirstSize + 3]) << 8;
  for (size_t i = data + first + second; i < data + first + second + 6; ++i)
    bytes[i] = static_cast<char>(0xFF);
  auto file = Dictzip::open(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->read(0, 100), text.substr(0, 100));
  EXPECT_FALSE(file->read(120, 20));
  EXPECT_FALSE(file->read_all());
}

TEST(DictzipTest, PlainGzipThatDoesNotInflateGivesNothing) {
  std::string bytes = czt_test::plain_gzip(sample_text());
  bytes.resize(bytes.size() / 2);
  EXPECT_FALSE(Dictzip::open(bytes));
}

}  // namespace
}  // namespace meaning
