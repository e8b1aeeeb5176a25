#include "reader/candidate_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "reader/page_document.h"

#include "text/utf8.h"

namespace reader {

// Readable failure output for candidate lists.
void PrintTo(const HomonymCandidate& c, std::ostream* os) {
  *os << "{\"" << c.lemma_text << "\", \"" << c.id_value << "\", \"" << c.query << "\"}";
}

namespace {

const std::string kFffd(text::kReplacementCharacter);

struct HrefCase {
  const char* href;
  std::optional<std::string> query;  // nothing: the href cannot be split
};

const HrefCase kSplitsReferencesAndRejectsBadHostsCases[] = {
    // The query sits between the first "?" and the first "#", whatever the form.
    {"?id=1", "id=1"},
    {"/x?id=1&dotaz=a", "id=1&dotaz=a"},
    {"x/y?id=1", "id=1"},
    {"//host/x?id=1", "id=1"},
    {"https://host/x?id=1#frag", "id=1"},
    {"http://host?id=1", "id=1"},
    {"mailto:x?id=1", "id=1"},
    {"?id=1?b=2", "id=1?b=2"},
    {"?id=1#a?b", "id=1"},
    // A "?" inside the fragment does not start a query.
    {"#frag?id=1", ""},
    {"https://host/x#frag?id=1", ""},
    {"http://host#x?id=1", ""},
    {"https://host/x", ""},
    {"", ""},
    // Tabs and line breaks vanish wherever they stand.
    {"?i\td=\r\n1", "id=1"},
    {"ht\ntps://ho\tst/?id=1", "id=1"},
    // Unpaired square brackets in the host part.
    {"https://[::1/x?id=1", std::nullopt},
    {"http://a]b/?id=1", std::nullopt},
    {"//a[b/?id=1", std::nullopt},
    {"  https://[::1/?id=1", std::nullopt},  // leading blanks do not hide the host
    {"https://user@a[b/?id=1", std::nullopt},
    // Well-formed bracketed hosts.
    {"https://[::1]/x?id=1", "id=1"},
    {"https://[::1]:8080/x?id=1", "id=1"},
    {"https://[fe80::1%25eth0]/?id=1", "id=1"},
    {"https://[v1.fe]/?id=1", "id=1"},
    {"https://user@[2001:db8::7]/?id=1", "id=1"},
    // Bracketed hosts that cannot be an address.
    {"https://[zz]/?id=1", std::nullopt},
    {"https://[]/?id=1", std::nullopt},
    {"https://[::1]x/?id=1", std::nullopt},
    {"https://a[::1]/?id=1", std::nullopt},
    {"https://[[::1]]/?id=1", std::nullopt},
    // Brackets outside the authority are no concern.
    {"/x[?id=1]", "id=1]"},
    {"?a=[&id=1", "a=[&id=1"},
    // No authority unless "//" follows the scheme (or starts the reference);
    // "1a" is no scheme, so "1a://[x" is a path.
    {"1a://[x/?id=1", "id=1"},
    {"https:[x?id=1", "id=1"},
};

class HrefQueryTest : public ::testing::TestWithParam<HrefCase> {};

TEST_P(HrefQueryTest, SplitsReferencesAndRejectsBadHosts) {
  const HrefCase& c = GetParam();
  EXPECT_EQ(href_query(c.href), c.query) << "href: " << c.href;
}

INSTANTIATE_TEST_SUITE_P(SplitsReferencesAndRejectsBadHosts, HrefQueryTest,
                         ::testing::ValuesIn(kSplitsReferencesAndRejectsBadHostsCases));

struct FormCase {
  const char* query;
  const char* name;
  std::optional<std::string> value;
};

const FormCase kDecodesFormDataCases[] = {
    {"id=5&dotaz=ko%C4%8Dka+x", "dotaz", "kočka x"},
    {"id=5&dotaz=ko%C4%8Dka+x", "id", "5"},
    {"id=%e2%82%ac", "id", "€"},  // lower-case hex
    {"id=%2B%26x", "id", "+&x"},  // escaped "+" and "&" are data
    {"%69d=7", "id", "7"},        // names are decoded too
    {"a+b=1", "a b", "1"},
    {"id=a=b", "id", "a=b"},  // split at the first "=" only
    {"=x&id=1", "id", "1"},
    // First match wins; pairs without "=" or with an empty value do not count.
    {"id=1&id=2", "id", "1"},
    {"id&id=2", "id", "2"},
    {"id=&id=3", "id", "3"},
    {"id=", "id", std::nullopt},
    {"id", "id", std::nullopt},
    {"&&id=4&", "id", "4"},
    {"id=+", "id", " "},  // the value is empty only before decoding
    // A semicolon separates nothing.
    {"id=1;dotaz=x", "dotaz", std::nullopt},
    {"id=1;dotaz=x", "id", "1;dotaz=x"},
    // Names compare exactly.
    {"ID=1", "id", std::nullopt},
    {"id%20=1", "id", std::nullopt},
    {"", "id", std::nullopt},
    // A "%" without two hex digits stays as written.
    {"id=%zz", "id", "%zz"},
    {"id=100%", "id", "100%"},
    {"id=%4", "id", "%4"},
    {"id=%%41", "id", "%A"},
    // Malformed UTF-8: one U+FFFD per maximal ill-formed subpart.
    {"id=%C4", "id", kFffd},
    {"id=%C4x", "id", std::string(kFffd) + "x"},
    {"id=%C4č", "id", std::string(kFffd) + "č"},
    {"id=%E2%82", "id", kFffd},
    {"id=%F0%80", "id", std::string(kFffd) + kFffd},
    {"id=%80a%FF", "id", std::string(kFffd) + "a" + kFffd},
    {"id=%ED%A0%80", "id", std::string(kFffd) + kFffd + kFffd},  // a surrogate
};

class FormValueTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormValueTest, DecodesFormData) {
  const FormCase& c = GetParam();
  EXPECT_EQ(form_value(c.query, c.name), c.value) << "query: " << c.query << ", name: " << c.name;
}

INSTANTIATE_TEST_SUITE_P(DecodesFormData, FormValueTest,
                         ::testing::ValuesIn(kDecodesFormDataCases));

struct PageCase {
  const char* what;
  const char* html;
  std::vector<HomonymCandidate> candidates;
};

const PageCase kReadsCandidateLinksCases[] = {
    {"a link both in #dalsiz and in a screen div counts once",
     R"(<div id="dalsiz" class="screen"><a href="?id=1&dotaz=a">pes</a></div>
        <div class="screen"><div id="dalsiz"><a href="?id=2">kos</a></div></div>)",
     {{"pes", "1", "a"}, {"kos", "2", ""}}},
    {"same text and id: the first link and its query are kept",
     R"(<div id="dalsiz"><a href="?id=1&dotaz=a">pes</a><a href="?id=1&dotaz=b">pes</a></div>)",
     {{"pes", "1", "a"}}},
    {"same text, different ids: two candidates",
     R"(<div id="dalsiz"><a href="?id=1">pes</a><a href="?id=2">pes</a></div>)",
     {{"pes", "1", ""}, {"pes", "2", ""}}},
    {"same id, different texts: two candidates",
     R"(<div id="dalsiz"><a href="?id=1">pes</a><a href="?id=1">Pes</a></div>)",
     {{"pes", "1", ""}, {"Pes", "1", ""}}},
    {"\"dotaz\" before id: no \"?id=\" in the href",
     R"(<div id="dalsiz"><a href="?dotaz=x&id=1">pes</a><a href="?ID=2">kos</a></div>)",
     {}},
    {"empty or blank id values are skipped",
     R"(<div id="dalsiz"><a href="?id=&dotaz=x">a</a><a href="?id=+">b</a>
        <a href="?id=%C2%A0&dotaz=x">c</a><a href="?id=%E3%80%80">d</a></div>)",
     {}},
    {"an empty first id gives way to a later one",
     R"(<div id="dalsiz"><a href="?id=&id=7">pes</a></div>)",
     {{"pes", "7", ""}}},
    {"values are decoded and trimmed of Unicode white space",
     R"(<div id="dalsiz"><a href="?id=5&dotaz=ko%C4%8Dka+x">a</a>
        <a href="?id=+6%C2%A0&dotaz=%E3%80%80pes+">b</a></div>)",
     {{"a", "5", "kočka x"}, {"b", "6", "pes"}}},
    {"an image-only link has no text",
     R"(<div id="dalsiz"><a href="?id=1"><img src="x.png" alt="pes"></a></div>)",
     {}},
    {"link text: pieces trimmed and joined with nothing",
     R"(<div id="dalsiz"><a href="?id=3">jet<sup>2</sup></a>
        <a href="?id=4"> velký <b>pes</b> </a><a href="?id=5">a&nbsp;b</a></div>)",
     {{"jet2", "3", ""}, {"velkýpes", "4", ""}, {"a\u00A0b", "5", ""}}},
    {"without #dalsiz and screen divs the whole page is the scope",
     R"(<p><a href="?id=1">pes</a></p><a href="/x?id=2&dotaz=k">kos</a><a href="/y">jiný</a>)",
     {{"pes", "1", ""}, {"kos", "2", "k"}}},
    {"with a scope, links outside every scope are ignored",
     R"(<a href="?id=9">mimo</a><div id="dalsiz"><a href="?id=1">pes</a></div>)",
     {{"pes", "1", ""}}},
    {"#dalsiz comes first, then the screen divs in document order",
     R"(<div class="screen"><a href="?id=2">b</a></div>
        <span id="dalsiz"><a href="?id=1">a</a></span>
        <div class="x screen"><a href="?id=3">c</a></div>)",
     {{"a", "1", ""}, {"b", "2", ""}, {"c", "3", ""}}},
    {"only the first #dalsiz is a scope",
     R"(<div id="dalsiz"><a href="?id=1">a</a></div><div id="dalsiz"><a href="?id=2">b</a></div>)",
     {{"a", "1", ""}}},
    {"an href with an unpaired bracket in its host drops only that link",
     R"(<div id="dalsiz"><a href="https://[::1/x?id=1">a</a><a href="http://a]b/?id=2">b</a>
        <a href="https://host/x?id=3#f">c</a></div>)",
     {{"c", "3", ""}}},
    {"tabs and line breaks inside the href are removed",
     "<div id=\"dalsiz\"><a href=\"?id=&#9;1&#10;2\r\n&dotaz=p&#13;es\">a</a></div>",
     {{"a", "12", "pes"}}},
    {"\"?id=\" only in the fragment gives no query",
     R"(<div id="dalsiz"><a href="#frag?id=1">a</a><a href="/x#?id=2">b</a></div>)",
     {}},
};

class ExtractHomonymsTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(ExtractHomonymsTest, ReadsCandidateLinks) {
  const PageCase& c = GetParam();
  const PageDocument page = PageDocument::parse(c.html);
  EXPECT_EQ(extract_homonyms(page), c.candidates) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ReadsCandidateLinks, ExtractHomonymsTest,
                         ::testing::ValuesIn(kReadsCandidateLinksCases));

// A homonym page: its only tables are inside #dalsiz, next to the candidate links.
TEST(ExtractHomonyms, ReadsLinksBesideTablesInsideDalsiz) {
  const PageDocument page = PageDocument::parse(R"(
    <html><body>
      <div id="content">
        <p class="polozky">Heslo má více významů.</p>
        <div id="dalsiz">
          <table>
            <tr><td>pád</td><td>jednotné číslo</td><td>množné číslo</td></tr>
            <tr><td>1. pád</td><td><a href="?id=100_1&amp;dotaz=kolo">kolo</a><sup>1</sup></td></tr>
            <tr><td>2. pád</td><td><a href="?id=100_2&amp;dotaz=kolo">kolo<sup>2</sup></a></td></tr>
          </table>
        </div>
      </div>
    </body></html>)");
  const std::vector<HomonymCandidate> expected = {{"kolo", "100_1", "kolo"},
                                                  {"kolo2", "100_2", "kolo"}};
  EXPECT_EQ(extract_homonyms(page), expected);
}

TEST(ExtractHomonyms, EmptyPageGivesNothing) {
  const PageDocument page = PageDocument::parse("");
  EXPECT_TRUE(extract_homonyms(page).empty());
}

}  // namespace
}  // namespace reader

namespace reader {
namespace {

// The site's note beside each link: the parenthesised text after it, in the same
// element, before the next link; other text after a link is no note.
TEST(ExtractHomonyms, ReadsTheNoteBesideEachLink) {
  const PageDocument page = PageDocument::parse(R"(
    <div id="dalsiz"><ul>
      <li><a href="?id=1&amp;dotaz=jet">jet<sup>1</sup></a> (sloveso)</li>
      <li><a href="?id=2&amp;dotaz=jet">jetplán</a><i> (podstatné
          jméno)</i> další text</li>
      <li><a href="?id=3&amp;dotaz=jet">jet<sup>2</sup></a> viz (sloveso)</li>
      <li><a href="?id=4&amp;dotaz=jet">jet<sup>3</sup></a></li>
      <li>(poznámka bez odkazu)</li>
      <li><a href="?id=5&amp;dotaz=jet">jet<sup>4</sup></a> (neuzavřená</li>
    </ul></div>)");
  std::vector<std::string> notes;
  for (const HomonymCandidate& c : extract_homonyms(page)) notes.push_back(c.note);
  EXPECT_EQ(notes, (std::vector<std::string>{"sloveso", "podstatné\n          jméno", "", "", ""}));
}

TEST(ExtractHomonyms, NoteIsBounded) {
  EXPECT_EQ(note_after_link(" ( sloveso ) a dál"), "sloveso");
  EXPECT_EQ(note_after_link("text (sloveso)"), "");
  EXPECT_EQ(note_after_link("(bez konce"), "");
  const std::string long_note = note_after_link("(" + std::string(1000, 'x') + ")");
  EXPECT_EQ(long_note.size(), kMaxNoteBytes);
  const std::string cut = note_after_link("(" + std::string(kMaxNoteBytes - 1, 'x') + "ž)");
  EXPECT_TRUE(text::is_valid_utf8(cut));
}

}  // namespace
}  // namespace reader
