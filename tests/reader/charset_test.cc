// The charset of a Content-Type header, and decoding a body by it.
#include "reader/charset.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <ostream>
#include <random>
#include <string>
#include "test_helpers.h"

namespace reader {
namespace {

struct ContentTypeCase {
  const char* content_type;
  const char* charset;
};
// Test names must stay free of ';' and quotes (CTest reads them as lists).
void PrintTo(const ContentTypeCase& c, std::ostream* os) {
  for (const char* p = c.content_type; *p; ++p) *os << (*p == ';' || *p == '"' ? '_' : *p);
}

class CharsetFromContentTypeTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(CharsetFromContentTypeTest, FindsTheCharsetParameter) {
  EXPECT_EQ(charset_from_content_type(GetParam().content_type), GetParam().charset)
      << GetParam().content_type;
}

INSTANTIATE_TEST_SUITE_P(
    ContentTypes, CharsetFromContentTypeTest,
    ::testing::Values(ContentTypeCase{"text/html; charset=windows-1250", "windows-1250"},
                      ContentTypeCase{"text/html;charset=UTF-8", "UTF-8"},
                      ContentTypeCase{"text/html; CharSet = iso-8859-2 ", "iso-8859-2"},
                      ContentTypeCase{"text/html; charset=\"ISO-8859-2\"", "ISO-8859-2"},
                      ContentTypeCase{"text/html; charset=\" utf-8 \"", "utf-8"},
                      ContentTypeCase{"text/html; xcharset=koi8-r; charset=cp1250", "cp1250"},
                      ContentTypeCase{"text/html; foo=\"a;charset=x\"; charset=utf-8", "utf-8"},
                      ContentTypeCase{"text/html; charset=utf-8; format=flowed", "utf-8"},
                      ContentTypeCase{"text/html", ""}, ContentTypeCase{"", ""},
                      ContentTypeCase{"text/html; charset=", ""}, ContentTypeCase{"text/html;", ""},
                      ContentTypeCase{"charset=utf-8", ""}));  // no parameter without ';'

// "Žluťoučký kůň úpěl ďábelské ódy; šŠžŽťŤ" in the two Czech single-byte charsets.
const std::string kCzechUtf8 =
    "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBAp\xC4\x9Bl "
    "\xC4\x8F\xC3\xA1\x62\x65lsk\xC3\xA9 \xC3\xB3\x64y; "
    "\xC5\xA1\xC5\xA0\xC5\xBE\xC5\xBD\xC5\xA5\xC5\xA4";
const std::string kCzechCp1250 =
    "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
    "belsk\xE9 \xF3"
    "dy; \x9A\x8A\x9E\x8E\x9D\x8D";
const std::string kCzechLatin2 =
    "\xAElu\xBBou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1"
    "belsk\xE9 \xF3"
    "dy; \xB9\xA9\xBE\xAE\xBB\xAB";

struct DecodeCase {
  const char* name;
  std::string body;
  std::string charset;
  std::string expected;
};

class DecodeBodyTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBodyTest, DecodesToUtf8) {
  EXPECT_EQ(decode_body(GetParam().body, GetParam().charset), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, DecodeBodyTest,
    ::testing::Values(
        DecodeCase{"Windows1250", kCzechCp1250, "windows-1250", kCzechUtf8},
        DecodeCase{"Windows1250Alias", kCzechCp1250, "CP1250", kCzechUtf8},
        DecodeCase{"Iso88592", kCzechLatin2, "ISO-8859-2", kCzechUtf8},
        DecodeCase{"Iso88592LowerCase", kCzechLatin2, "iso-8859-2", kCzechUtf8},
        DecodeCase{"Latin2Alias", kCzechLatin2, "latin2", kCzechUtf8},
        DecodeCase{"Utf8", kCzechUtf8, "utf-8", kCzechUtf8},
        DecodeCase{"NoCharsetMeansUtf8", kCzechUtf8, "", kCzechUtf8},
        DecodeCase{"UnknownCharsetMeansUtf8", kCzechUtf8, "x-no-such-charset", kCzechUtf8},
        DecodeCase{"InvalidUtf8Byte",
                   "a\xFF"
                   "b",
                   "utf-8",
                   "a\xEF\xBF\xBD"
                   "b"},
        DecodeCase{"InvalidUtf8WithoutCharset", "a\x80", "", "a\xEF\xBF\xBD"},
        DecodeCase{"TruncatedUtf8AtEnd", "ko\xC4", "UTF-8", "ko\xEF\xBF\xBD"},
        // A cut three-byte sequence is one U+FFFD, and the next character survives.
        DecodeCase{"TruncatedUtf8InMiddle", "\xE2\x82x", "UTF-8", "\xEF\xBF\xBDx"},
        DecodeCase{"InvalidUtf8UnderUnknownCharset", "\xC3", "bogus", "\xEF\xBF\xBD"},
        // 0xA1 is unassigned in ISO-8859-8.
        DecodeCase{"UnassignedSingleByte", "a\xA1z", "ISO-8859-8", "a\xEF\xBF\xBDz"},
        // windows-1250 assigns every byte (0x81 to the C1 control U+0081).
        DecodeCase{"Windows1250HasNoHoles", "a\x81z", "windows-1250", "a\xC2\x81z"},
        DecodeCase{"IllegalMultiByte", "a\x82", "Shift_JIS", "a\xEF\xBF\xBD"},
        DecodeCase{"NulBytesKept", std::string("a\0b", 3), "windows-1250", std::string("a\0b", 3)},
        DecodeCase{"NulBytesKeptUtf8", std::string("a\0b", 3), "", std::string("a\0b", 3)},
        DecodeCase{"EmptyBody", "", "windows-1250", ""},
        DecodeCase{"CharsetWithSpaces", kCzechLatin2, " iso-8859-2 ", kCzechUtf8}),
    czt_test::CaseName());

TEST(DecodeBody, CharsetIsTakenFromTheCallerNotGuessed) {
  // The same bytes read in the other Czech charset give other letters.
  EXPECT_NE(decode_body(kCzechCp1250, "iso-8859-2"), kCzechUtf8);
  EXPECT_NE(decode_body(kCzechLatin2, "windows-1250"), kCzechUtf8);
}

TEST(DecodeBody, LargeBodyGrowsPastTheFirstBuffer) {
  // Every byte becomes two: more than the first output estimate.
  const size_t n = 3 * 1024 * 1024;
  std::string out = decode_body(std::string(n, '\x9E'), "windows-1250");  // ž
  ASSERT_EQ(out.size(), 2 * n);
  EXPECT_EQ(out.substr(0, 4), "\xC5\xBE\xC5\xBE");
  EXPECT_EQ(out.substr(out.size() - 2), "\xC5\xBE");
}

TEST(DecodeBody, LargeValidUtf8IsReturnedUnchanged) {
  std::string body;
  while (body.size() < 2 * 1024 * 1024) body += kCzechUtf8;
  EXPECT_EQ(decode_body(body, "utf-8"), body);
}

bool is_valid_utf8(const std::string& s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  int32_t i = 0, n = static_cast<int32_t>(s.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(p, i, n, c);
    if (c < 0) return false;
  }
  return true;
}

TEST(DecodeBody, ArbitraryBytesAlwaysGiveValidUtf8) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const char* charset :
       {"", "utf-8", "windows-1250", "iso-8859-2", "Shift_JIS", "UTF-16", "UTF-32", "x-unknown"}) {
    for (int round = 0; round < 20; ++round) {
      std::string body(static_cast<size_t>(round * 37 + 1), '\0');
      for (char& c : body) c = static_cast<char>(byte(rng));
      std::string out = decode_body(body, charset);
      EXPECT_TRUE(is_valid_utf8(out)) << charset << " round " << round;
      EXPECT_FALSE(out.empty()) << charset;
    }
  }
}

}  // namespace
}  // namespace reader
