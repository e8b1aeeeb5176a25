// Candidate extraction on pages shaped to make it work hard: scopes and links
// nested as deep as the reader reads, and thousands of links.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "reader/candidate_links.h"
#include "reader/page_document.h"
#include "test_helpers.h"

namespace reader {
namespace {

using Clock = std::chrono::steady_clock;

// Elements that fit in the reader's open-element bound beside html and body.
constexpr int kDepth = static_cast<int>(kMaxOpenElements) - 2;
constexpr auto kTimeLimit = std::chrono::seconds(8 * czt_test::kSanitizerSlowdown);

std::vector<HomonymCandidate> extract_timed(const std::string& html) {
  const PageDocument page = PageDocument::parse(html);
  const auto start = Clock::now();
  auto items = extract_homonyms(page);
  EXPECT_LT(Clock::now() - start, kTimeLimit);
  return items;
}

using czt_test::repeat;

TEST(HostileLinks, NestedScreensGiveTheirLinkOnce) {
  const auto items = extract_timed(repeat("<div class=\"screen\">", kDepth - 1) +
                                   "<a href=\"/?id=7&amp;dotaz=jet\">jet</a>");
  EXPECT_EQ(items, (std::vector<HomonymCandidate>{{"jet", "7", "jet"}}));
}

TEST(HostileLinks, ScreensInsideDalsizAndAroundItKeepPageOrder) {
  // #dalsiz is read first; screens inside it add nothing, a screen around it adds
  // the links outside #dalsiz after those inside.
  const auto items = extract_timed("<div class=screen><a href=\"?id=1\">a</a><div id=dalsiz>" +
                                   repeat("<div class=screen>", 900) + "<a href=\"?id=2\">b</a>" +
                                   repeat("</div>", 900) + "</div><a href=\"?id=3\">c</a></div>");
  EXPECT_EQ(items, (std::vector<HomonymCandidate>{{"b", "2", ""}, {"a", "1", ""}, {"c", "3", ""}}));
}

TEST(HostileLinks, LinksNestedInLinksGiveNoCandidates) {
  // Each link's text holds every link inside it, and the innermost holds 300,000
  // nodes: read for each of the hundred outer links that is more text than a page can
  // reasonably mean, and the page counts as having no candidates.
  for (const char* text : {"j", ""}) {
    SCOPED_TRACE(text);
    std::string html;
    for (int i = 0; i < kDepth / 2 - 1; ++i)
      html += "<span><a href=\"/?id=" + std::to_string(i) + "\">" + text;
    EXPECT_TRUE(extract_timed(html + repeat("<b>j</b>", 150000)).empty());
  }
}

TEST(HostileLinks, FiveThousandLinksGiveTheFirstHundredCandidates) {
  // Duplicates of the first link do not count towards the hundred.
  std::string html = "<div id=dalsiz>" + repeat("<a href=\"/?id=0&amp;dotaz=x\">jet0</a>", 50);
  for (int i = 0; i < 5000; ++i)
    html +=
        "<a href=\"/?id=" + std::to_string(i) + "&amp;dotaz=d\">jet" + std::to_string(i) + "</a>\n";
  const auto items = extract_timed(html + "</div>");
  ASSERT_EQ(items.size(), kMaxCandidates);
  EXPECT_EQ(items.front(), (HomonymCandidate{"jet0", "0", "x"}));
  EXPECT_EQ(items[1], (HomonymCandidate{"jet1", "1", "d"}));
  EXPECT_EQ(items.back(), (HomonymCandidate{"jet99", "99", "d"}));
}

}  // namespace
}  // namespace reader
