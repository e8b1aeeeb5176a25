// The site seam against a loopback server: the requests it makes and what it reads
// from the pages.
#include "reader/site_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "test_helpers.h"
#include "tls_server.h"

namespace reader {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace czt_test;

// A noun table: three rows, cases and numbers.
const std::string kNounTable =
    "<table id=\"noun\"><tr><th>p\xC3\xA1"
    "d</th><th>jednotn\xC3\xA9 \xC4\x8D\xC3\xADslo</th>"
    "<th>mno\xC5\xBEn\xC3\xA9 \xC4\x8D\xC3\xADslo</th></tr>"
    "<tr><td>1. p\xC3\xA1"
    "d</td><td>\xC5\xBE"
    "ena</td><td>\xC5\xBE"
    "eny</td></tr>"
    "<tr><td>2. p\xC3\xA1"
    "d</td><td>\xC5\xBE"
    "eny</td><td>\xC5\xBE"
    "en</td></tr></table>";

const table::TableRows kNounRows = {
    {"p\xC3\xA1"
     "d",
     "jednotn\xC3\xA9 \xC4\x8D\xC3\xADslo", "mno\xC5\xBEn\xC3\xA9 \xC4\x8D\xC3\xADslo"},
    {"1. p\xC3\xA1"
     "d",
     "\xC5\xBE"
     "ena",
     "\xC5\xBE"
     "eny"},
    {"2. p\xC3\xA1"
     "d",
     "\xC5\xBE"
     "eny",
     "\xC5\xBE"
     "en"}};

// An entry page: the base form, a table that is none of declension, then the noun table.
const std::string kEntryPage =
    "<html><body>"
    "<p class=\"polozky other\">d\xC4\x9Blen\xC3\xAD: \xC5\xBE"
    "e-na <sup>1</sup></p>"
    "<table id=\"layout\"><tr><td>x</td></tr></table>" +
    kNounTable + "</body></html>";

class SiteReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unset_proxy_environment();
    site_.base_url = server_.base_url();
    site_.options.ca_file = test_ca_file();
    site_.options.connect_timeout_s = 5;
    site_.options.data_timeout_s = 2;
    reader_ = std::make_unique<SiteReader>(site_);
  }
  TlsServer server_;
  Site site_;
  std::unique_ptr<SiteReader> reader_;
};

TEST(SiteDefaults, RealSiteWithTheRequestRulesLimits) {
  Site site;
  EXPECT_EQ(site.base_url, kBaseUrl);
  EXPECT_EQ(site.options.connect_timeout_s, 20);
  EXPECT_EQ(site.options.data_timeout_s, 20);
  EXPECT_TRUE(site.options.ca_file.empty());  // the system's trust store
}

TEST_F(SiteReaderTest, LookUpRequestsTheEncodedWordPageOnceAndGivesItsTable) {
  server_.set_default(
      html_page("<p class=\"polozky\">d\xC4\x9Blen\xC3\xAD: \xC5\xBE"
                "e-na</p>" +
                kNounTable));
  const PageResult result = reader_->look_up(
      "\xC5\xBE"
      "ena x");  // "žena x"
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?slovo=%C5%BEena%20x"));
  const auto* table = std::get_if<FoundTable>(&result);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows, kNounRows);
  EXPECT_EQ(table->base_form,
            "\xC5\xBE"
            "e-na");
}

TEST_F(SiteReaderTest, LookUpGivesTheCandidatesOfAPageWithoutTable) {
  server_.set_default(
      html_page("<div id=\"dalsiz\"><a href=\"?id=1&amp;dotaz=jet\">jet</a>"
                "<a href=\"?id=2&amp;dotaz=jet\">jet</a></div>"));
  const PageResult result = reader_->look_up("jet");
  const auto* candidates = std::get_if<std::vector<HomonymCandidate>>(&result);
  ASSERT_NE(candidates, nullptr);
  EXPECT_EQ(*candidates, (std::vector<HomonymCandidate>{{"jet", "1", "jet"}, {"jet", "2", "jet"}}));
}

TEST_F(SiteReaderTest, LookUpGivesNothingForAPageWithNeither) {
  server_.set_default(html_page("<table><tr><td>a</td></tr></table><a href=\"/x\">x</a>"));
  EXPECT_TRUE(std::holds_alternative<NothingFound>(reader_->look_up("pes")));
}

// The body is decoded by the header's charset; a charset in the markup is ignored.
struct CharsetPageCase {
  const char* name;
  std::string body;
  std::string charset;
};

class LookUpCharsetTest : public SiteReaderTest,
                          public ::testing::WithParamInterface<CharsetPageCase> {};

TEST_P(LookUpCharsetTest, DecodesByContentTypeCharset) {
  server_.set_default(html_page(GetParam().body, GetParam().charset));
  const PageResult result = reader_->look_up("pes");
  const auto* candidates = std::get_if<std::vector<HomonymCandidate>>(&result);
  ASSERT_NE(candidates, nullptr);
  ASSERT_EQ(candidates->size(), 1u);
  EXPECT_EQ(candidates->front().lemma_text,
            "\xC5\xBE\x65na \xC5\xA1\xC5\x99\xC3\xAD\xC4\x8D\xC4\x9B");  // žena šříčě
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, LookUpCharsetTest,
    ::testing::Values(CharsetPageCase{"Windows1250",
                                      "<meta charset=\"iso-8859-2\"><a href=\"?id=1\">\x9E"
                                      "ena \x9A\xF8\xED\xE8\xEC</a>",
                                      "windows-1250"},
                      CharsetPageCase{"Iso88592",
                                      "<meta charset=\"windows-1250\"><a href=\"?id=1\">\xBE"
                                      "ena \xB9\xF8\xED\xE8\xEC</a>",
                                      "ISO-8859-2"},
                      CharsetPageCase{"Utf8WithoutCharset",
                                      "<a href=\"?id=1\">\xC5\xBE"
                                      "ena \xC5\xA1\xC5\x99\xC3\xAD\xC4\x8D\xC4\x9B</a>",
                                      ""}),
    czt_test::CaseName());

TEST_F(SiteReaderTest, LookUpPassesTheFailureOn) {
  server_.set_default(respond(404, "Not Found"));
  try {
    reader_->look_up("pes");
    FAIL() << "no failure";
  } catch (const FetchError& e) {
    EXPECT_THAT(e.what(), HasSubstr("404 Not Found"));
    EXPECT_THAT(e.what(), HasSubstr(server_.base_url() + "?slovo=pes"));
  }
  EXPECT_EQ(server_.request_count(), 1u);
}

TEST_F(SiteReaderTest, EmptyIdMakesNoRequest) {
  server_.set_default(html_page(kEntryPage));
  EXPECT_TRUE(
      std::holds_alternative<NothingFound>(reader_->open_candidate({"\xC5\xBE"
                                                                    "ena",
                                                                    "",
                                                                    "\xC5\xBE"
                                                                    "ena"})));
  EXPECT_EQ(server_.connection_count(), 0u);
  EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(SiteReaderTest, EntryPageGivesItsTableAndBaseForm) {
  server_.set_default(html_page(kEntryPage));
  const PageResult result =
      reader_->open_candidate({"\xC5\xBE"
                               "ena",
                               "123",
                               "\xC5\xBE"
                               "ena"});
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?id=123&dotaz=%C5%BEena&ascii=0"));
  const auto* table = std::get_if<FoundTable>(&result);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows, kNounRows);
  EXPECT_EQ(table->base_form,
            "\xC5\xBE"
            "e-na");
}

TEST_F(SiteReaderTest, BothEntryPointsGiveTheGenderBesideTheBaseForm) {
  // Each labelled item a paragraph of its own, as the site writes them.
  server_.set_default(
      html_page("<p class=\"polozky\">d\xC4\x9Blen\xC3\xAD: po-tok</p>"
                "<p class=\"polozky\">jin\xC3\xA9 je: pot\xC5\xAF\xC4\x8D"
                "ek</p>"
                "<p class=\"polozky\">rod: m. ne\xC5\xBEiv.</p>" +
                kNounTable));
  for (const PageResult& result :
       {reader_->look_up("potok"), reader_->open_candidate({"potok", "7", "potok"})}) {
    const auto* table = std::get_if<FoundTable>(&result);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->base_form, "po-tok");
    EXPECT_EQ(table->gender, "m. ne\xC5\xBEiv.");
  }
  // A page that names none: no gender.
  server_.set_default(html_page(kEntryPage));
  const PageResult result = reader_->look_up(
      "\xC5\xBE"
      "ena");
  ASSERT_NE(std::get_if<FoundTable>(&result), nullptr);
  EXPECT_EQ(std::get<FoundTable>(result).gender, "");
}

TEST_F(SiteReaderTest, EntryPageCandidatesAreNotOffered) {
  // An entry page is read for its table only: links on it are no candidates.
  server_.set_default(html_page("<div id=\"dalsiz\"><a href=\"?id=1\">jet</a></div>"));
  EXPECT_TRUE(std::holds_alternative<NothingFound>(reader_->open_candidate({"jet", "9", "jet"})));
}

struct EntryUrlCase {
  const char* name;
  const char* id_value;
  const char* query;
  const char* target;
};

class EntryUrlTest : public SiteReaderTest, public ::testing::WithParamInterface<EntryUrlCase> {};

TEST_P(EntryUrlTest, ServerSeesExactlyTheEntryQuery) {
  server_.set_default(html_page("<p>no tables</p>"));
  const PageResult result =
      reader_->open_candidate({"label", GetParam().id_value, GetParam().query});
  EXPECT_THAT(server_.request_targets(), ElementsAre(GetParam().target));
  EXPECT_TRUE(std::holds_alternative<NothingFound>(result));
}

INSTANTIATE_TEST_SUITE_P(
    Queries, EntryUrlTest,
    ::testing::Values(EntryUrlCase{"EmptyDotaz", "7", "", "/?id=7&dotaz=&ascii=0"},
                      EntryUrlCase{"SpaceAndCzech", "42", "\xC4\x8D\x65rn\xC3\xBD p\xC3\xA1s",
                                   "/?id=42&dotaz=%C4%8Dern%C3%BD%20p%C3%A1s&ascii=0"},
                      EntryUrlCase{"IdNotEncoded", "a-1_b", "R&D",
                                   "/?id=a-1_b&dotaz=R%26D&ascii=0"}),
    czt_test::CaseName());

}  // namespace
}  // namespace reader
