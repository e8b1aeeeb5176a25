#include "reader/url.h"

#include <gtest/gtest.h>

#include <string>

namespace reader {
namespace {

struct EncodeCase {
  std::string input;
  std::string expected;
};

class PercentEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

// The word of a word page URL is percent-encoded as UTF-8 bytes.
TEST_P(PercentEncodeTest, EncodesUtf8Bytes) {
  EXPECT_EQ(word_page_url("https://example.test/", GetParam().input),
            "https://example.test/?slovo=" + GetParam().expected)
      << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Cases, PercentEncodeTest,
                         ::testing::Values(EncodeCase{"", ""},                           //
                                           EncodeCase{"žena", "%C5%BEena"},              //
                                           EncodeCase{"a b", "a%20b"},                   //
                                           EncodeCase{"pes/kočka", "pes/ko%C4%8Dka"},    //
                                           EncodeCase{"R&D", "R%26D"},                   //
                                           EncodeCase{"a+b", "a%2Bb"},                   //
                                           EncodeCase{"AZaz09-._~/", "AZaz09-._~/"},     //
                                           EncodeCase{"?=#%", "%3F%3D%23%25"},           //
                                           EncodeCase{"\u00A0", "%C2%A0"},               //
                                           EncodeCase{"日本", "%E6%97%A5%E6%9C%AC"},     //
                                           EncodeCase{std::string("a\0b", 3), "a%00b"},  //
                                           EncodeCase{"\x7F\xFF", "%7F%FF"}));

TEST(PageUrls, WordPage) {
  EXPECT_EQ(word_page_url(kBaseUrl, "žena"), std::string(kBaseUrl) + "?slovo=%C5%BEena");
  EXPECT_EQ(word_page_url("https://example.test/", "pes/ko~t a"),
            "https://example.test/?slovo=pes/ko~t%20a");
}

TEST(PageUrls, EntryPage) {
  EXPECT_EQ(entry_page_url("https://example.test/", "12345", "žena"),
            "https://example.test/?id=12345&dotaz=%C5%BEena&ascii=0");
  // An empty query leaves nothing between its key and the next one.
  EXPECT_EQ(entry_page_url("https://example.test/", "7", ""),
            "https://example.test/?id=7&dotaz=&ascii=0");
  // The id is encoded like the word: data from a page never changes the URL's shape.
  EXPECT_EQ(entry_page_url("https://example.test/", "a&b c", "R&D"),
            "https://example.test/?id=a%26b%20c&dotaz=R%26D&ascii=0");
  EXPECT_EQ(entry_page_url("https://example.test/", "1&slovo=hack#frag", ""),
            "https://example.test/?id=1%26slovo%3Dhack%23frag&dotaz=&ascii=0");
  EXPECT_EQ(entry_page_url("https://example.test/", "Az09-._~", ""),
            "https://example.test/?id=Az09-._~&dotaz=&ascii=0");
}

TEST(PageUrls, BaseUrlIsHttpsEndingInSlash) {
  EXPECT_EQ(kBaseUrl.substr(0, 8), "https://");
  EXPECT_EQ(kBaseUrl.back(), '/');
}

}  // namespace
}  // namespace reader
