#include "reader/page_document.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>
#include "test_helpers.h"

namespace reader {
namespace {

std::vector<std::string> ids_of(const std::vector<Element>& elements) {
  std::vector<std::string> out;
  for (const auto& e : elements) out.emplace_back(e.attr("id"));
  return out;
}

// ---- element text ----

struct TextCase {
  const char* label;
  const char* html;  // the element under test has id "t"
  const char* separator;
  const char* expected;
};

class ElementTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ElementTextTest, JoinsTrimmedPieces) {
  const TextCase& c = GetParam();
  const PageDocument page = PageDocument::parse(c.html);
  const auto element = page.root().find_by_id("t");
  ASSERT_TRUE(element.has_value()) << c.label;
  EXPECT_EQ(element->text(c.separator), c.expected) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ElementTextTest,
    ::testing::Values(
        TextCase{"single piece", "<p id=t>pes</p>", " ", "pes"},
        TextCase{"child elements are pieces of their own", "<p id=t>jet<sup>2</sup></p>", " ",
                 "jet 2"},
        TextCase{"empty separator", "<p id=t>jet<sup>2</sup></p>", "", "jet2"},
        TextCase{"other separator", "<p id=t><b>a</b><i>b</i>c</p>", "|", "a|b|c"},
        TextCase{"deep pieces in document order", "<div id=t>a<div>b<div>c</div>d</div>e</div>",
                 ",", "a,b,c,d,e"},
        TextCase{"ASCII white space trimmed", "<p id=t> \t\n pes \r\n</p>", " ", "pes"},
        TextCase{"no-break space trimmed", "<p id=t>&nbsp;pes&nbsp;</p>", "|", "pes"},
        TextCase{"thin, narrow and ideographic spaces trimmed",
                 "<p id=t>\u2009pes\u202F<b>\u3000kočka\u00A0</b></p>", "|", "pes|kočka"},
        TextCase{"white-space-only pieces dropped", "<p id=t>a<b> &nbsp; </b><i></i>b</p>", "|",
                 "a|b"},
        TextCase{"white space inside a piece stays", "<p id=t> 1.&nbsp;pád  x </p>", "|",
                 "1.\u00A0pád  x"},
        TextCase{"character references decoded and merged into one piece",
                 "<p id=t>R &amp; D &#x10D;</p>", "|", "R & D č"},
        TextCase{"a comment ends a text node", "<p id=t>a<!-- note -->b</p>", "|", "a|b"},
        TextCase{"no text at all", "<p id=t><br><img src=x></p>", " ", ""},
        TextCase{"zero-width space is not white space", "<p id=t>\u200Bpes</p>", " ", "\u200Bpes"}),
    czt_test::CaseName());

// ---- parsing ----

TEST(PageDocumentParse, NamesAreLowerCaseAndValuesKeptAsWritten) {
  const PageDocument page = PageDocument::parse(
      "<TABLE ID=\"Tab\" Class=\"Big One\"><TR><TD HREF='A?b=1&amp;c=2'>x</TD></TR></TABLE>");
  const auto tables = page.root().find_all("table");
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].name(), "table");
  EXPECT_EQ(tables[0].attr("id"), "Tab");
  EXPECT_EQ(ids_of(page.root().select("table.Big")), (std::vector<std::string>{"Tab"}));
  EXPECT_TRUE(page.root().select("table.big").empty());
  const auto cells = tables[0].find_all("td");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].attr("href"), "A?b=1&c=2");
}

TEST(PageDocumentParse, AttributesAbsentEmptyAndRepeated) {
  const PageDocument page =
      PageDocument::parse("<p id=t title=first title=second data-x=\"\">x</p>");
  const auto p = page.root().find_by_id("t");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->attr("title"), "first");
  EXPECT_EQ(ids_of(page.root().select("p[data-x]")), (std::vector<std::string>{"t"}));
  EXPECT_EQ(p->attr("data-x"), "");
  EXPECT_TRUE(page.root().select("p[href]").empty());
  EXPECT_EQ(p->attr("href"), "");
  // libxml2 folds attribute names before it drops repeats: the first spelling wins.
  const PageDocument mixed =
      PageDocument::parse("<p id=t TITLE=first Title=second title=third>x</p>");
  ASSERT_TRUE(mixed.root().find_by_id("t").has_value());
  EXPECT_EQ(mixed.root().find_by_id("t")->attr("title"), "first");
  const std::vector<Element::Attribute> attributes = mixed.root().find_by_id("t")->attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(attributes[0].name, "id");
  EXPECT_EQ(attributes[1].name, "title");
  EXPECT_EQ(attributes[1].value, "first");
}

TEST(PageDocumentParse, MalformedMarkupStillGivesATree) {
  const PageDocument page =
      PageDocument::parse("<table><tr><td>a<td>b</span></table></td><p>after<div><b>unclosed");
  const auto cells = page.root().find_all("td");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].text(" "), "a");
  EXPECT_EQ(cells[1].text(" "), "b");
  EXPECT_EQ(page.root().text("|"), "a|b|after|unclosed");
}

TEST(PageDocumentParse, EmptyInputGivesAnEmptyRoot) {
  const PageDocument page = PageDocument::parse("");
  EXPECT_EQ(page.root().name(), "");
  EXPECT_TRUE(page.root().find_all("p").empty());
  EXPECT_EQ(page.root().text(" "), "");
}

TEST(PageDocumentParse, MetaCharsetDoesNotSwitchTheDecoding) {
  const PageDocument page = PageDocument::parse(
      "<html><head><meta charset=\"windows-1250\">"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"></head>"
      "<body><p id=t>Příliš žluťoučký kůň úpěl ďábelské ódy</p></body></html>");
  const auto p = page.root().find_by_id("t");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->text(" "), "Příliš žluťoučký kůň úpěl ďábelské ódy");
}

TEST(PageDocumentParse, InvalidBytesDoNotSpoilTheRestOfThePage) {
  const std::string html =
      std::string("<p id=a>x\xFFy</p><p id=b>ko") + '\0' + "cka</p><p id=c>čeština</p>";
  const PageDocument page = PageDocument::parse(html);
  ASSERT_TRUE(page.root().find_by_id("a").has_value());
  EXPECT_EQ(page.root().find_by_id("a")->text(""), "x\uFFFDy");
  ASSERT_TRUE(page.root().find_by_id("b").has_value());
  EXPECT_EQ(page.root().find_by_id("b")->text(""), "ko\uFFFDcka");
  ASSERT_TRUE(page.root().find_by_id("c").has_value());
  EXPECT_EQ(page.root().find_by_id("c")->text(""), "čeština");
}

TEST(PageDocumentParse, LeadingByteOrderMarkIsNotText) {
  const PageDocument page = PageDocument::parse("\xEF\xBB\xBF<p>pes</p>");
  EXPECT_EQ(page.root().text("|"), "pes");
}

TEST(PageDocumentParse, DocumentIsMovable) {
  PageDocument first = PageDocument::parse("<p id=t>pes</p>");
  PageDocument second = std::move(first);
  ASSERT_TRUE(second.root().find_by_id("t").has_value());
  EXPECT_EQ(second.root().find_by_id("t")->text(" "), "pes");
}

// ---- limits ----

using czt_test::repeat;

// Nested as deep as the reader reads (libxml2 adds html and body around the divs),
// the page is read whole, and the page after the deep part too; neither parsing,
// searching nor destruction recurses.
TEST(PageDocumentLimits, NestingUpToTheBoundIsRead) {
  const size_t divs = kMaxOpenElements - 3;  // html, body and the span at the bottom
  const std::string html =
      repeat("<div>", divs) + "<span id=bottom>deep</span>" + repeat("</div>", divs) +
      "<table id=after><tr><td>1. pád</td></tr></table><p class=polozky>dělení: ko-lo</p>";
  const PageDocument page = PageDocument::parse(html);
  EXPECT_EQ(page.root().find_all("div").size(), divs);
  const auto bottom = page.root().find_by_id("bottom");
  ASSERT_TRUE(bottom.has_value());
  EXPECT_EQ(bottom->text(" "), "deep");
  size_t depth = 0;
  for (std::optional<Element> e = bottom; e->parent(); e = e->parent()) ++depth;
  EXPECT_EQ(depth, kMaxOpenElements);
  EXPECT_FALSE(bottom->ancestor_with_id("nowhere").has_value());

  const auto after = page.root().find_by_id("after");
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->find_all("td").size(), 1u);
  EXPECT_FALSE(after->ancestor_with_id("bottom").has_value());
  const auto item = page.root().find_first_with_class("p", "polozky");
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->text(" "), "dělení: ko-lo");
}

struct LimitCase {
  const char* name;
  std::string (*html)();
  PageLimit limit;
  DetailCode detail;  // which bound the detail names
};

class PageLimitTest : public ::testing::TestWithParam<LimitCase> {};

// Past a bound the parse stops at once and says which bound, instead of reading
// on for seconds or taking gigabytes.
TEST_P(PageLimitTest, ParseStopsPromptly) {
  const std::string html = GetParam().html();
  const auto start = std::chrono::steady_clock::now();
  try {
    PageDocument::parse(html);
    ADD_FAILURE() << "the page was read";
  } catch (const PageLimitError& e) {
    EXPECT_EQ(e.limit(), GetParam().limit) << e.what();
    EXPECT_EQ(e.detail().code, GetParam().detail) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::seconds(5 * czt_test::kSanitizerSlowdown));
}

INSTANTIATE_TEST_SUITE_P(
    Each, PageLimitTest,
    ::testing::Values(
        LimitCase{"one_past_the_depth",
                  [] { return repeat("<div>", kMaxOpenElements - 1) + "<span>x</span>"; },
                  PageLimit::kTooDeep, DetailCode::kNestedDeeperThan},
        LimitCase{"divs_around_a_table_100000_deep",
                  [] {
                    return repeat("<div>", 100000) + "<table><tr><td>1. pád</td></tr></table>" +
                           repeat("</div>", 100000);
                  },
                  PageLimit::kTooDeep, DetailCode::kNestedDeeperThan},
        LimitCase{"unclosed_divs_100000_deep", [] { return repeat("<div>", 100000) + "end"; },
                  PageLimit::kTooDeep, DetailCode::kNestedDeeperThan},
        LimitCase{"bold_then_stray_end_tags",
                  [] { return repeat("<b>", 80000) + repeat("</i>", 80000); }, PageLimit::kTooDeep,
                  DetailCode::kNestedDeeperThan},
        LimitCase{"tiny_elements_past_the_item_bound",
                  [] { return repeat("<p>x", kMaxDocumentItems / 2 + 1); }, PageLimit::kTooLarge,
                  DetailCode::kMoreItemsThan},
        LimitCase{"attributes_past_the_item_bound",
                  [] { return repeat("<i a b c d e f g h i></i>", kMaxDocumentItems / 10 + 1); },
                  PageLimit::kTooLarge, DetailCode::kMoreItemsThan},
        LimitCase{"text_past_the_byte_bound",
                  [] { return "<p>" + std::string(kMaxDocumentTextBytes + 1, 'x') + "</p>"; },
                  PageLimit::kTooLarge, DetailCode::kMoreTextThan},
        LimitCase{
            "attribute_values_past_the_byte_bound",
            [] { return "<p a=\"" + std::string(kMaxDocumentTextBytes + 1, 'x') + "\">x</p>"; },
            PageLimit::kTooLarge, DetailCode::kMoreTextThan},
        LimitCase{"one_tag_with_80000_attributes",
                  [] {
                    std::string tag = "<p";
                    for (int i = 0; i < 80000; ++i) tag += " a" + std::to_string(i);
                    return tag + ">x</p>";
                  },
                  PageLimit::kTooLarge, DetailCode::kCrowdedTag}),
    czt_test::CaseName());

struct CrowdedCase {
  const char* name;
  std::string html;
  bool read;  // whether the page is read
};

class CrowdedTagTest : public ::testing::TestWithParam<CrowdedCase> {};

// The attribute count is made before libxml2 sees the page: it must count what
// libxml2 would read as attributes of one tag, and nothing in comments or scripts.
TEST_P(CrowdedTagTest, CountsAttributesOfOneStartTag) {
  bool read = true;
  try {
    PageDocument::parse(GetParam().html);
  } catch (const PageLimitError& e) {
    EXPECT_EQ(e.limit(), PageLimit::kTooLarge);
    read = false;
  }
  EXPECT_EQ(read, GetParam().read);
}

std::string attributes(size_t n, const std::string& form) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += " a" + std::to_string(i) + form;
  return out;
}

// a0='v'a1='v'...: libxml2 reads a new attribute right after a closing quote.
std::string packed_attributes(size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += "a" + std::to_string(i) + "='v'";
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Each, CrowdedTagTest,
    ::testing::Values(
        CrowdedCase{"at_the_bound", "<p" + attributes(kMaxTagAttributes, "") + ">x</p>", true},
        CrowdedCase{"past_the_bound", "<p" + attributes(kMaxTagAttributes + 1, "") + ">x</p>",
                    false},
        CrowdedCase{"quoted_values", "<p" + attributes(kMaxTagAttributes + 1, "=\"v > w\"") + ">",
                    false},
        CrowdedCase{"quoted_values_without_spaces_between",
                    "<p " + packed_attributes(kMaxTagAttributes + 1) + ">", false},
        CrowdedCase{"many_tags_each_at_the_bound",
                    repeat("<p" + attributes(kMaxTagAttributes, "=1") + ">x</p>", 20), true},
        CrowdedCase{"in_a_comment",
                    "<!-- <p" + attributes(kMaxTagAttributes + 1, "") + "> --><p>x</p>", true},
        CrowdedCase{
            "in_a_script",
            "<script>if (a <b" + attributes(kMaxTagAttributes + 1, "") + ") {}</SCRIPT><p>x</p>",
            true},
        CrowdedCase{"an_end_tag", "<p>x</p" + attributes(kMaxTagAttributes + 1, "") + ">", true},
        CrowdedCase{"text_after_a_less_than_sign", "a < b" + attributes(kMaxTagAttributes + 1, ""),
                    true}),
    czt_test::CaseName());

// ---- searches ----

constexpr char kSearchPage[] = R"(
<html><body>
  <div id=outer class="screen wide">
    <table id=t1><tr><th id=h1>a</th><td id=d1>b<table id=t2><tr><td id=d2>c</td><th id=h2>d</th></tr></table></td></tr></table>
    <p id=p1 class="other">x</p>
    <p id=p2 class="other polozky">y</p>
    <p id=p3 class="polozky">z</p>
    <div id=inner class=screen><a id=a1 href="?id=1">one</a><a id=a2 name=x>two</a><a id=a3 href="">three</a></div>
  </div>
  <div id=Dalsiz><span id=s1>s</span></div>
  <div id=dalsiz><div id=mid><span id=s2>s</span></div></div>
</body></html>)";

class SearchTest : public ::testing::Test {
 protected:
  PageDocument page = PageDocument::parse(kSearchPage);
  Element by_id(const char* id) {
    auto e = page.root().find_by_id(id);
    EXPECT_TRUE(e.has_value()) << id;
    return *e;
  }
};

TEST_F(SearchTest, FindAllIsInDocumentOrderAndIncludesNested) {
  EXPECT_EQ(ids_of(page.root().find_all("table")), (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(ids_of(page.root().find_all("TABLE")), (std::vector<std::string>{"t1", "t2"}));
  // The element itself is not among its descendants.
  EXPECT_EQ(ids_of(by_id("t1").find_all("table")), (std::vector<std::string>{"t2"}));
  EXPECT_TRUE(by_id("t2").find_all("table").empty());
  EXPECT_TRUE(page.root().find_all("blink").empty());
}

TEST_F(SearchTest, FindFirstWithClassMatchesNameAndClassList) {
  auto p = page.root().find_first_with_class("p", "polozky");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->attr("id"), "p2");
  auto screen = page.root().find_first_with_class("div", "screen");
  ASSERT_TRUE(screen.has_value());
  EXPECT_EQ(screen->attr("id"), "outer");
  EXPECT_FALSE(page.root().find_first_with_class("span", "polozky").has_value());
  EXPECT_FALSE(page.root().find_first_with_class("p", "polozk").has_value());
  EXPECT_FALSE(page.root().find_first_with_class("p", "").has_value());
}

TEST_F(SearchTest, FindAllWithClassMatchesNameAndClassList) {
  EXPECT_EQ(ids_of(page.root().find_all_with_class("div", "screen")),
            (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(ids_of(page.root().find_all_with_class("P", "polozky")),
            (std::vector<std::string>{"p2", "p3"}));
  EXPECT_EQ(ids_of(by_id("inner").find_all_with_class("div", "screen")),
            std::vector<std::string>{});
  EXPECT_TRUE(page.root().find_all_with_class("span", "screen").empty());
  EXPECT_TRUE(page.root().find_all_with_class("p", "polozk").empty());
}

TEST_F(SearchTest, ContainsIsAnyDepthButNeverItself) {
  struct Case {
    const char* outer;
    const char* inner;
    bool contains;
  };
  const Case cases[] = {
      {"outer", "t1", true},   {"outer", "d2", true},  {"t1", "t2", true},
      {"inner", "a3", true},   {"t1", "t1", false},    {"t2", "t1", false},
      {"inner", "p1", false},  {"outer", "s1", false}, {"dalsiz", "s2", true},
      {"Dalsiz", "s2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(by_id(c.outer).contains(by_id(c.inner)), c.contains) << c.outer << " " << c.inner;
  EXPECT_TRUE(page.root().contains(by_id("s2")));
  // An element of another page is never inside.
  const PageDocument other = PageDocument::parse(kSearchPage);
  EXPECT_FALSE(page.root().contains(*other.root().find_by_id("t1")));
}

TEST_F(SearchTest, NodeCountIsTheElementAndEverythingInside) {
  EXPECT_EQ(by_id("s2").node_count(), 2u);   // the span and its text
  EXPECT_EQ(by_id("mid").node_count(), 3u);  // the div, the span, the text
  EXPECT_EQ(by_id("a2").node_count(), 2u);
}

TEST_F(SearchTest, FindByIdIsExactAndCaseSensitive) {
  auto lower = page.root().find_by_id("dalsiz");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(lower->find_all("span").front().attr("id"), "s2");
  auto upper = page.root().find_by_id("Dalsiz");
  ASSERT_TRUE(upper.has_value());
  EXPECT_EQ(upper->find_all("span").front().attr("id"), "s1");
  EXPECT_FALSE(page.root().find_by_id("dalsi").has_value());
  // Only descendants are searched.
  EXPECT_FALSE(by_id("t2").find_by_id("t2").has_value());
}

TEST_F(SearchTest, SelectOneCompound) {
  EXPECT_EQ(ids_of(page.root().select("div.screen")), (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(ids_of(page.root().select("a[href]")), (std::vector<std::string>{"a1", "a3"}));
  EXPECT_EQ(ids_of(by_id("inner").select("A[HREF]")), (std::vector<std::string>{"a1", "a3"}));
  EXPECT_EQ(ids_of(page.root().select("p.other.polozky")), (std::vector<std::string>{"p2"}));
  EXPECT_EQ(ids_of(page.root().select(".polozky")), (std::vector<std::string>{"p2", "p3"}));
  EXPECT_TRUE(page.root().select("span.screen").empty());
}

TEST_F(SearchTest, SelectRejectsWhatItCannotDo) {
  for (const char* bad : {"", "div .screen", "div > a", "a[href=x]", "div.", "a[", "p,div"}) {
    EXPECT_THROW(page.root().select(bad), std::invalid_argument) << bad;
  }
}

TEST_F(SearchTest, AncestorWithIdStartsAtTheParent) {
  auto nearest = by_id("s2").ancestor_with_id("dalsiz");
  ASSERT_TRUE(nearest.has_value());
  EXPECT_EQ(nearest->name(), "div");
  EXPECT_EQ(nearest->find_all("span").size(), 1u);
  EXPECT_FALSE(by_id("s1").ancestor_with_id("dalsiz").has_value());  // its ancestor is "Dalsiz"
  EXPECT_FALSE(by_id("t1").ancestor_with_id("t1").has_value());      // its own id does not count
  auto outer = by_id("d2").ancestor_with_id("t1");
  ASSERT_TRUE(outer.has_value());
  EXPECT_EQ(outer->index(), by_id("t1").index());
  EXPECT_FALSE(page.root().ancestor_with_id("dalsiz").has_value());
}

TEST(ClassList, SplitAtWhiteSpace) {
  const PageDocument page = PageDocument::parse(
      "<p id=a class='polozky other'></p><p id=b class=\"  x\tpolozky\n\"></p>"
      "<p id=c class='polozkyother'></p><p id=d class=''></p><p id=e></p>");
  EXPECT_EQ(ids_of(page.root().select("p.polozky")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ids_of(page.root().select("p.other")), (std::vector<std::string>{"a"}));
  EXPECT_EQ(ids_of(page.root().select("p.x")), (std::vector<std::string>{"b"}));
  EXPECT_EQ(page.root().find_first_with_class("p", "polozky")->attr("id"), "a");
  // An empty class name is in no class list, an empty one included.
  EXPECT_FALSE(page.root().find_first_with_class("p", "").has_value());
}

}  // namespace
}  // namespace reader
