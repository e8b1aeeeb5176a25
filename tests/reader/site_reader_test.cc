// The word page and entry page fetches against a loopback server.
#include "reader/site_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "test_helpers.h"
#include "tls_server.h"

namespace reader {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace czt_test;

constexpr char kEntryPage[] =
    "<html><body>"
    "<p class=\"polozky other\">d\xC4\x9Blen\xC3\xAD: \xC5\xBE""e-na <sup>1</sup></p>"
    "<table id=\"outer\"><tr><td>"
    "<table id=\"inner\"><tr><th>1. p\xC3\xA1""d</th></tr></table>"
    "</td></tr></table>"
    "<table id=\"last\"><tr><td>x</td></tr></table>"
    "</body></html>";

class SiteReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unset_proxy_environment();
    site_.base_url = server_.base_url();
    site_.options.ca_file = test_ca_file();
    site_.options.connect_timeout_s = 5;
    site_.options.data_timeout_s = 2;
    client_ = std::make_unique<HttpClient>(site_.options);
  }
  TlsServer server_;
  Site site_;
  std::unique_ptr<HttpClient> client_;
};

TEST(SiteDefaults, RealSiteWithTheRequestRulesLimits) {
  Site site;
  EXPECT_EQ(site.base_url, kBaseUrl);
  EXPECT_EQ(site.options.connect_timeout_s, 20);
  EXPECT_EQ(site.options.data_timeout_s, 20);
  EXPECT_TRUE(site.options.ca_file.empty());  // the system's trust store
}

TEST_F(SiteReaderTest, FetchSoupRequestsTheEncodedWordPageOnce) {
  server_.set_default(html_page("<table><tr><td>a</td></tr></table>"));
  PageDocument page = fetch_word_page(*client_, site_.base_url, "\xC5\xBE""ena x");  // "žena x"
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?slovo=%C5%BEena%20x"));
  EXPECT_EQ(page.root().find_all("table").size(), 1u);
}

// The body is decoded by the header's charset; a charset in the markup is ignored.
struct CharsetPageCase {
  const char* name;
  std::string body;
  std::string charset;
};
void PrintTo(const CharsetPageCase& c, std::ostream* os) { *os << c.name; }

class FetchSoupCharsetTest : public SiteReaderTest,
                             public ::testing::WithParamInterface<CharsetPageCase> {};

TEST_P(FetchSoupCharsetTest, DecodesByContentTypeCharset) {
  server_.set_default(html_page(GetParam().body, GetParam().charset));
  PageDocument page = fetch_word_page(*client_, site_.base_url, "pes");
  auto cells = page.root().find_all("td");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].text(" "), "\xC5\xBE\x65na \xC5\xA1\xC5\x99\xC3\xAD\xC4\x8D\xC4\x9B");  // žena šříčě
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, FetchSoupCharsetTest,
    ::testing::Values(
        CharsetPageCase{"Windows1250",
                        "<meta charset=\"iso-8859-2\"><table><tr><td>\x9E" "ena \x9A\xF8\xED\xE8\xEC"
                        "</td></tr></table>",
                        "windows-1250"},
        CharsetPageCase{"Iso88592",
                        "<meta charset=\"windows-1250\"><table><tr><td>\xBE" "ena \xB9\xF8\xED\xE8\xEC"
                        "</td></tr></table>",
                        "ISO-8859-2"},
        CharsetPageCase{"Utf8WithoutCharset",
                        "<table><tr><td>\xC5\xBE" "ena \xC5\xA1\xC5\x99\xC3\xAD\xC4\x8D\xC4\x9B"
                        "</td></tr></table>",
                        ""}),
    czt_test::CaseName());

TEST_F(SiteReaderTest, FetchSoupPassesTheFailureOn) {
  server_.set_default(respond(404, "Not Found"));
  try {
    fetch_word_page(*client_, site_.base_url, "pes");
    FAIL() << "no failure";
  } catch (const FetchError& e) {
    EXPECT_THAT(e.what(), HasSubstr("404 Not Found"));
    EXPECT_THAT(e.what(), HasSubstr(server_.base_url() + "?slovo=pes"));
  }
  EXPECT_EQ(server_.request_count(), 1u);
}

TEST_F(SiteReaderTest, EmptyIdMakesNoRequest) {
  server_.set_default(html_page(kEntryPage));
  EntryPage entry = fetch_tables_by_id(*client_, site_.base_url, "", "\xC5\xBE""ena");
  EXPECT_EQ(entry.page, nullptr);
  EXPECT_TRUE(entry.tables.empty());
  EXPECT_EQ(entry.base_form, "");
  EXPECT_EQ(server_.connection_count(), 0u);
  EXPECT_EQ(server_.request_count(), 0u);
}

TEST_F(SiteReaderTest, EntryPageGivesAllTablesAndBaseForm) {
  server_.set_default(html_page(kEntryPage));
  EntryPage fetched = fetch_tables_by_id(*client_, site_.base_url, "123", "\xC5\xBE""ena");
  EXPECT_THAT(server_.request_targets(), ElementsAre("/?id=123&dotaz=%C5%BEena&ascii=0"));

  // Moved on, as the caller will: the handles still point into the owned page.
  EntryPage entry = std::move(fetched);
  ASSERT_NE(entry.page, nullptr);
  ASSERT_EQ(entry.tables.size(), 3u);
  EXPECT_EQ(entry.tables[0].attr("id"), "outer");  // document order, nested included
  EXPECT_EQ(entry.tables[1].attr("id"), "inner");
  EXPECT_EQ(entry.tables[2].attr("id"), "last");
  EXPECT_EQ(entry.base_form, "\xC5\xBE""e-na");
}

struct EntryUrlCase {
  const char* name;
  const char* id_value;
  const char* query;
  const char* target;
};
void PrintTo(const EntryUrlCase& c, std::ostream* os) { *os << c.name; }

class EntryUrlTest : public SiteReaderTest, public ::testing::WithParamInterface<EntryUrlCase> {};

TEST_P(EntryUrlTest, ServerSeesExactlyTheEntryQuery) {
  server_.set_default(html_page("<p>no tables</p>"));
  EntryPage entry = fetch_tables_by_id(*client_, site_.base_url, GetParam().id_value, GetParam().query);
  EXPECT_THAT(server_.request_targets(), ElementsAre(GetParam().target));
  EXPECT_TRUE(entry.tables.empty());
  EXPECT_EQ(entry.base_form, "");
}

INSTANTIATE_TEST_SUITE_P(
    Queries, EntryUrlTest,
    ::testing::Values(
        EntryUrlCase{"EmptyDotaz", "7", "", "/?id=7&dotaz=&ascii=0"},
        EntryUrlCase{"SpaceAndCzech", "42", "\xC4\x8D\x65rn\xC3\xBD p\xC3\xA1s",
                     "/?id=42&dotaz=%C4%8Dern%C3%BD%20p%C3%A1s&ascii=0"},
        EntryUrlCase{"IdNotEncoded", "a-1_b", "R&D", "/?id=a-1_b&dotaz=R%26D&ascii=0"}),
    czt_test::CaseName());

}  // namespace
}  // namespace reader
