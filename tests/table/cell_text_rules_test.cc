#include "table/cell_text_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace table {
namespace {

// Any cap shows the rule; this one is the window's.
constexpr size_t kCap = 10000;

struct TextCase {
  std::string input;
  std::string expected;
};

// ---------------------------------------------------------------- normalize_spaces

const std::vector<TextCase> kNormalizeSpacesCases = {
    {"", ""},
    {"žena", "žena"},
    // Only no-break, thin and narrow no-break spaces become plain spaces.
    {"jednotné\u00A0číslo", "jednotné číslo"},
    {"a\u2009b", "a b"},
    {"a\u202Fb", "a b"},
    {"a\u2003b", "a\u2003b"},
    {"a\u3000b", "a\u3000b"},
    // Runs of two or more spaces/tabs become one space; a lone tab stays.
    {"jednotné  číslo", "jednotné číslo"},
    {"jednotné\t\tčíslo", "jednotné číslo"},
    {"a \t b", "a b"},
    {"jednotné\tčíslo", "jednotné\tčíslo"},
    {"a\u00A0 b", "a b"},  // the replaced space joins the run
    {"a\u2003 b", "a\u2003 b"},
    {"a\n\nb", "a\n\nb"},  // line breaks are not blanks
    // Unicode trimming, the ideographic space included.
    {"\u3000slovo\u3000", "slovo"},
    {" \n\tslovo \r\n", "slovo"},
    {"\u00A0slovo\u2028", "slovo"},
    {" \t\u3000 ", ""},
    // One trailing number, with the white space before it.
    {"dívek 2", "dívek"},
    {"a 1 2", "a 1"},
    {"a  \t 12", "a"},
    {"a\n12", "a"},
    {"a\u3000\u0031", "a"},
    {"a １２", "a"},     // full-width digits are decimal digits
    {"x \u0663", "x"},   // so is ARABIC-INDIC DIGIT THREE
    {"a 1\u00A0", "a"},  // trimmed first, then the number goes
    {"2", "2"},
    {" 7", "7"},
    {"a2", "a2"},
    {"a 12b", "a 12b"},
    {"a 1.5", "a 1.5"},
    {"a ²", "a ²"},  // SUPERSCRIPT TWO is a number, not a decimal digit
};

class NormalizeSpacesTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NormalizeSpacesTest, Cases) {
  const TextCase& c = GetParam();
  EXPECT_EQ(normalize_spaces(c.input), c.expected) << "input: [" << c.input << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeSpacesTest, ::testing::ValuesIn(kNormalizeSpacesCases),
                         czt_test::CaseName());

// Every rule, met by a real header text of the site.
const std::vector<TextCase> kEveryRuleGlossesItsHeaderCases = {
    {"jednotné číslo", "jednotné číslo(単数)"},
    {"množné číslo", "množné číslo(複数)"},
    {"1. pád", "1. pád(１格・主格)"},
    {"2. pád", "2. pád(２格・生格)"},
    {"3. pád", "3. pád(３格・与格)"},
    {"4. pád", "4. pád(４格・対格)"},
    {"5. pád", "5. pád(５格・呼格)"},
    {"6. pád", "6. pád(６格・前置格)"},
    {"7. pád", "7. pád(７格・造格)"},
    {"1. osoba", "1. osoba(1人称)"},
    {"2. osoba", "2. osoba(2人称)"},
    {"3. osoba", "3. osoba(3人称)"},
    {"rozkazovací způsob", "rozkazovací způsob(命令形)"},
    {"příčestí činné", "příčestí činné(能動分詞・過去形)"},
    {"příčestí trpné", "příčestí trpné(受動分詞)"},
    {"přechodník přítomný, m.", "přechodník přítomný, m.(副動詞現在男性形)"},
    {"přechodník přít., m.", "přechodník přít., m.(副動詞現在男性形)"},
    {"přechodník přítomný, ž. + s.", "přechodník přítomný, ž. + s.(副動詞現在女性・中性形)"},
    {"přechodník přít., ž. + s.", "přechodník přít., ž. + s.(副動詞現在女性・中性形)"},
    {"přechodník minulý, m.", "přechodník minulý, m.(副動詞過去男性形)"},
    {"přechodník min., m.", "přechodník min., m.(副動詞過去男性形)"},
    {"přechodník minulý, ž. + s.", "přechodník minulý, ž. + s.(副動詞過去女性・中性形)"},
    {"přechodník min., ž. + s.", "přechodník min., ž. + s.(副動詞過去女性・中性形)"},
    {"verbální substantivum", "verbální substantivum(動名詞)"},
};

// One check, two case lists (instantiated below under their own names).
class ConvertCzTermsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConvertCzTermsTest, Glosses) {
  const TextCase& c = GetParam();
  EXPECT_EQ(convert_cz_terms(c.input), c.expected) << "input: [" << c.input << "]";
}

INSTANTIATE_TEST_SUITE_P(EveryRuleGlossesItsHeader, ConvertCzTermsTest,
                         ::testing::ValuesIn(kEveryRuleGlossesItsHeaderCases),
                         czt_test::CaseName());

// Each row of the grammar vocabulary: its pattern finds the term as written, and the
// cell names that row alone.
TEST(GlossTerms, EveryTermGlossesItsWrittenForm) {
  for (const grammar::Term& t : grammar::kTerms) {
    const GlossedText g = gloss_terms(t.written);
    EXPECT_EQ(g.text, std::string(t.written) + "(" + std::string(t.gloss) + ")");
    EXPECT_EQ(g.terms, std::vector<const grammar::Term*>{&t}) << t.written;
  }
}

TEST(GlossTerms, TermsInTheOrderTheyStand) {
  // Applied in the vocabulary's order (numbers first), listed in the text's order.
  const GlossedText g = gloss_terms("1. pád, množné číslo a jednotné číslo; 1. pád");
  EXPECT_EQ(g.text,
            "1. pád(１格・主格), množné číslo(複数) a jednotné číslo(単数); 1. pád(１格・主格)");
  EXPECT_EQ(g.terms, (std::vector<const grammar::Term*>{
                         &grammar::term("1. pád"), &grammar::term("množné číslo"),
                         &grammar::term("jednotné číslo"), &grammar::term("1. pád")}));
  // A gloss written out in the page is text, not a term.
  EXPECT_TRUE(gloss_terms("x(単数)").terms.empty());
  EXPECT_TRUE(gloss_terms("").terms.empty());
  // The gloss alone replaces the term; a gloss inside a later match goes with it.
  const GlossedText only = gloss_terms("2. osoba a 3. pád", GlossStyle::kGlossOnly);
  EXPECT_EQ(only.text, "2人称 a ３格・与格");
  EXPECT_EQ(only.terms, (std::vector<const grammar::Term*>{&grammar::term("2. osoba"),
                                                           &grammar::term("3. pád")}));
}

const std::vector<TextCase> kBoundariesSpacingAndCaseCases = {
    {"", ""},
    {"ženy", "ženy"},
    {"1.pád", "1.pád(１格・主格)"},
    {"12. pád", "12. pád"},
    {"1. pádu", "1. pádu"},
    {"_1. pád", "_1. pád"},
    {"１1. pád", "１1. pád"},  // a full-width digit is a word character
    {"格1. pád", "格1. pád"},  // so is a kanji
    {"(1. pád)", "(1. pád(１格・主格))"},
    // Marks and joiners are not word characters here (unlike ICU's \w).
    {"\u0301jednotné číslo", "\u0301jednotné číslo(単数)"},
    {"\u200Djednotné číslo", "\u200Djednotné číslo(単数)"},
    {"jednotné číslo\u0301", "jednotné číslo(単数)\u0301"},
    // Case-insensitive; the match keeps its own capitals.
    {"JEDNOTNÉ ČÍSLO", "JEDNOTNÉ ČÍSLO(単数)"},
    {"Jednotné číslo", "Jednotné číslo(単数)"},
    {"PŘÍČESTÍ Činné", "PŘÍČESTÍ Činné(能動分詞・過去形)"},
    // Spacing: normalised first, any Unicode white space inside a term.
    {"jednotné\u00A0číslo", "jednotné číslo(単数)"},
    {"jednotné  číslo", "jednotné číslo(単数)"},
    {"jednotné\t\tčíslo", "jednotné číslo(単数)"},
    {"jednotné\tčíslo", "jednotné\tčíslo(単数)"},
    {"jednotné\u3000číslo", "jednotné\u3000číslo(単数)"},
    {"jednotné\nčíslo", "jednotné\nčíslo(単数)"},
    {"jednotnéčíslo", "jednotnéčíslo"},
    // The abbreviation rules test no boundary after their final full stop.
    {"přechodník min., ž.+s.", "přechodník min., ž.+s.(副動詞過去女性・中性形)"},
    {"přechodník přítomný, m.x", "přechodník přítomný, m.(副動詞現在男性形)x"},
    {"přechodník přítomný,m.", "přechodník přítomný,m.(副動詞現在男性形)"},
    // Every match, left to right; later rules see earlier glosses.
    {"1. pád / 1. pád", "1. pád(１格・主格) / 1. pád(１格・主格)"},
    {"2. osoba jednotné číslo", "2. osoba(2人称) jednotné číslo(単数)"},
    // One trailing number per normalisation.
    {"dívek 2", "dívek"},
    {"a 1 2", "a 1"},
    {"2", "2"},
};

INSTANTIATE_TEST_SUITE_P(BoundariesSpacingAndCase, ConvertCzTermsTest,
                         ::testing::ValuesIn(kBoundariesSpacingAndCaseCases), czt_test::CaseName());

TEST(ConvertCzTerms, NormalisedTwiceLosesTwoTrailingNumbers) {
  EXPECT_EQ(normalize_spaces("a 1 2"), "a 1");
  EXPECT_EQ(convert_cz_terms(normalize_spaces("a 1 2")), "a");
}

TEST(ConvertCzTerms, GlossOnlyStyleLeavesTheTermOut) {
  EXPECT_EQ(convert_cz_terms("1. pád", GlossStyle::kGlossOnly), "１格・主格");
  EXPECT_EQ(convert_cz_terms("jednotné číslo a množné číslo", GlossStyle::kGlossOnly),
            "単数 a 複数");
  EXPECT_EQ(convert_cz_terms("přechodník přít., m.x", GlossStyle::kGlossOnly), "副動詞現在男性形x");
  EXPECT_EQ(convert_cz_terms("žena", GlossStyle::kGlossOnly), "žena");
}

// ---------------------------------------------------------------- pad_cols

TEST(PadCols, FillsOrCuts) {
  using Row = std::vector<std::string>;
  EXPECT_EQ(pad_cols({}), (Row{"", "", ""}));
  EXPECT_EQ(pad_cols({"a"}), (Row{"a", "", ""}));
  EXPECT_EQ(pad_cols({"a", "b", "c"}), (Row{"a", "b", "c"}));
  EXPECT_EQ(pad_cols({"a", "b", "c", "d", "e"}), (Row{"a", "b", "c"}));
  EXPECT_EQ(pad_cols({"a", "b"}, 4), (Row{"a", "b", "", ""}));
  EXPECT_EQ(pad_cols({"a", "b"}, 1), (Row{"a"}));
  EXPECT_EQ(pad_cols({"a"}, 0), Row{});
}

// ---------------------------------------------------------------- masculine headers

struct IsMaleParticipleHeaderCase {
  std::string text;
  bool glossed;  // the test sees convert_cz_terms(text), the cell's display text
  int col;
  bool expected;
};

const std::vector<IsMaleParticipleHeaderCase> kIsMaleParticipleHeaderCases = {
    // Display texts of the masculine rules: yes in column 0.
    {"přechodník přítomný, m.", true, 0, true},
    {"přechodník přít., m.", true, 0, true},
    {"přechodník minulý, m.", true, 0, true},
    {"přechodník min., m.", true, 0, true},
    // Feminine and neuter ones hold no "m.".
    {"přechodník přítomný, ž. + s.", true, 0, false},
    {"přechodník přít., ž. + s.", true, 0, false},
    {"přechodník minulý, ž. + s.", true, 0, false},
    {"přechodník min., ž. + s.", true, 0, false},
    // Any other column: no.
    {"přechodník přítomný, m.", true, 1, false},
    {"přechodník min., m.", true, 2, false},
    // Plain substring tests on the lower-cased text.
    {"přechodník (něm.)", false, 0, true},
    {"PŘECHODNÍK PŘÍTOMNÝ, M.", false, 0, true},
    {"副動詞現在男性形", false, 0, true},
    {"přechodník", false, 0, false},
    {"m.", false, 0, false},
    {"", false, 0, false},
};

class IsMaleParticipleHeaderTest : public ::testing::TestWithParam<IsMaleParticipleHeaderCase> {};

TEST_P(IsMaleParticipleHeaderTest, Cases) {
  const IsMaleParticipleHeaderCase& c = GetParam();
  const std::string text = c.glossed ? convert_cz_terms(c.text) : c.text;
  EXPECT_EQ(is_male_participle_header(text, c.col), c.expected)
      << "text: [" << text << "] column " << c.col;
}

INSTANTIATE_TEST_SUITE_P(Cases, IsMaleParticipleHeaderTest,
                         ::testing::ValuesIn(kIsMaleParticipleHeaderCases), czt_test::CaseName());

// ---------------------------------------------------------------- query

const std::vector<TextCase> kNormalisesAndFoldsCases = {
    {"", ""},
    {"Jet", "jet"},
    {"  ŽENA\u00A0", "žena"},
    {"dívek 2", "dívek"},
    {"Straße", "strasse"},  // full folding, not lower-casing
    {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
};

class PrepareQueryTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PrepareQueryTest, NormalisesAndFolds) {
  const TextCase& c = GetParam();
  EXPECT_EQ(prepare_query(c.input), c.expected) << "input: [" << c.input << "]";
}

INSTANTIATE_TEST_SUITE_P(NormalisesAndFolds, PrepareQueryTest,
                         ::testing::ValuesIn(kNormalisesAndFoldsCases), czt_test::CaseName());

// ---------------------------------------------------------------- highlight ranges

std::vector<std::string> ranges_of(const std::string& display_text, const std::string& word) {
  std::vector<std::string> out;
  for (const auto& [from, to] : highlight_ranges(display_text, prepare_query(word))) {
    out.push_back(from.str() + "-" + to.str());
  }
  return out;
}

struct HighlightRangesCase {
  std::string text;
  std::string word;
  std::vector<std::string> expected;
};

const std::vector<HighlightRangesCase> kHighlightRangesCases = {
    // Whole words only, case-insensitive.
    {"jet", "Jet", {"1.0-1.3"}},
    {"JET", "jet", {"1.0-1.3"}},
    {"jetel", "Jet", {}},
    {"Jet, jet", "Jet", {"1.0-1.3", "1.5-1.8"}},
    {"jet-li", "Jet", {"1.0-1.3"}},
    {"jet_", "Jet", {}},
    {"_jet", "Jet", {}},
    {"jetjet jet", "jet", {"1.7-1.10"}},  // rejected candidates do not stop the scan
    // The query is literal text.
    {"1. pád(１格・主格)", "1.", {"1.0-1.2"}},
    {"xay", "x.y", {}},
    {"x.y", "x.y", {"1.0-1.3"}},
    // Left to right, without overlap.
    {"a.a.a", "a.a", {"1.0-1.3"}},
    // Searched in the glossed text; "(" and "・" are no word characters, full-width
    // digits and kanji are.
    {"jednotné číslo(単数)", "číslo", {"1.9-1.14"}},
    {"１格・主格", "主格", {"1.3-1.5"}},
    {"１格・主格", "格", {}},
    {"１格・主格", "１", {}},
    {"１格・主格", "１格", {"1.0-1.2"}},
    // The query is normalised like the cells, and so is the cell text.
    {"dívek", "dívek 2", {"1.0-1.5"}},
    {"dívek 2", "dívek", {"1.0-1.5"}},
    // Tk indices: lines from 1 after each "\n", columns in code points.
    {"první\ndruhý jet\njet", "jet", {"2.6-2.9", "3.0-3.3"}},
    {"jet\n\njet", "JET", {"1.0-1.3", "3.0-3.3"}},
    {"žžž jet", "jet", {"1.4-1.7"}},
    {"\U0001F600 jet", "jet", {"1.2-1.5"}},
    {"\U0001F600\n\U0001F600\U0001F600 jet jet", "jet", {"2.3-2.6", "2.7-2.10"}},
    {"ženě a ŽENĚ", "ženě", {"1.0-1.4", "1.7-1.11"}},
    // Full case folding on both sides: "ß" and "ss" compare equal.
    {"Straße", "Straße", {"1.0-1.6"}},
    {"STRASSE", "straße", {"1.0-1.7"}},
    // A match begins and ends at whole characters: "s" is not half of "ß".
    {"ß", "s", {}},
    {"s ß", "ss", {"1.2-1.3"}},
    {"sß", "ss", {}},
    // Overlapping candidates: each rejected one leaves the next start free.
    {"aaa aa", "aa", {"1.4-1.6"}},
    {"abab ab", "ab", {"1.5-1.7"}},
    // No query, nothing.
    {"jet", "", {}},
    {"", "jet", {}},
};

// One check, two case lists (instantiated under their own names).
class HighlightRangesTest : public ::testing::TestWithParam<HighlightRangesCase> {};

TEST_P(HighlightRangesTest, FindsWholeWordsAndNeverThrows) {
  const HighlightRangesCase& c = GetParam();
  std::vector<std::string> got;
  EXPECT_NO_THROW(got = ranges_of(c.text, c.word)) << "word: [" << c.word << "]";
  EXPECT_EQ(got, c.expected) << "text: [" << c.text << "] word: [" << c.word << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, HighlightRangesTest, ::testing::ValuesIn(kHighlightRangesCases),
                         czt_test::CaseName());

// A rendering compiles the query once and searches every cell with it: the reused
// query must find exactly what a fresh search finds, text after text.
TEST(HighlightRanges, OneQueryServesManyTexts) {
  const std::vector<std::string> texts = {
      "jet", "Jet, jet",       "jetel",      "první\ndruhý jet\njet",
      "",    "\U0001F600 jet", "jetjet jet", "STRASSE jet"};
  for (const std::string word : {"jet", "Jet", "straße", ""}) {
    const std::string q = prepare_query(word);
    const HighlightQuery query(q);
    for (const std::string& text : texts) {
      auto as_strings = [](const auto& ranges) {
        std::vector<std::string> out;
        for (const auto& [from, to] : ranges) out.push_back(from.str() + "-" + to.str());
        return out;
      };
      EXPECT_EQ(as_strings(query.ranges(text)), as_strings(highlight_ranges(text, q)))
          << "text: [" << text << "] word: [" << word << "]";
    }
  }
}

const std::vector<HighlightRangesCase> kMetacharactersAreLiteralAndNeverThrowCases = {
    {"a ( b", "(", {"1.2-1.3"}},
    {"a(b", "(", {}},  // word characters on both sides
    {"2 * 3", "*", {"1.2-1.3"}},
    {"a \\ b", "\\", {"1.2-1.3"}},
    {"[ ]", "[", {"1.0-1.1"}},
    {"x \\E y", "\\E", {"1.2-1.4"}},
    {"a $ ^ | ? + ) { } b", "$", {"1.2-1.3"}},
    {"a $ ^ | ? + ) { } b", ")", {"1.12-1.13"}},
    {"a.b", ".*", {}},
    {"abc", "[abc]", {}},
    {"aaa", "a{3}", {}},
    {"a{3}", "a{3}", {"1.0-1.4"}},
    {std::string("a \0 b", 5), std::string(1, '\0'), {"1.2-1.3"}},
    {"a \xFF b", "\xFF", {"1.2-1.3"}},  // ill-formed bytes read as U+FFFD
};

INSTANTIATE_TEST_SUITE_P(MetacharactersAreLiteralAndNeverThrow, HighlightRangesTest,
                         ::testing::ValuesIn(kMetacharactersAreLiteralAndNeverThrowCases),
                         czt_test::CaseName());

// A query and a cell of one repeated letter: every position starts a candidate, so
// a search that compares the whole query at each one costs their product (a minute
// for the larger lengths). Four times the lengths cost four times the time when the
// search is linear and sixteen times when it is quadratic; the bound of eight leaves
// room for a busy machine, and the best of five runs filters out its spikes.
TEST(HighlightRanges, TimeIsLinearInCellAndQuery) {
  using Clock = std::chrono::steady_clock;
  auto run = [](size_t n) {
    const std::string q(n, 'a');
    const std::string cell = std::string(2 * n, 'a') + " " + q + " x";
    const HighlightQuery query(prepare_query(q));
    Clock::duration best = Clock::duration::max();
    std::vector<std::pair<TextIndex, TextIndex>> found;
    for (int i = 0; i < 5; ++i) {
      const auto start = Clock::now();
      found = query.ranges(cell);
      best = std::min(best, Clock::now() - start);
    }
    EXPECT_EQ(found.size(), 1u);
    if (!found.empty()) {
      EXPECT_EQ(found[0].first.column, static_cast<int>(2 * n + 1));
    }
    return best;
  };
  const auto small = run(25000);
  const auto large = run(100000);
  EXPECT_LT(large, std::chrono::seconds(5 * czt_test::kSanitizerSlowdown));
  EXPECT_LE(large, small * 8 + std::chrono::milliseconds(50))
      << std::chrono::duration<double, std::milli>(small).count() << " ms, then "
      << std::chrono::duration<double, std::milli>(large).count() << " ms";
}

TEST(ShortenCellText, CutsAtTheCharacterCapAndMarksTheCut) {
  std::string at_cap;
  for (size_t i = 0; i < kCap; ++i) at_cap += i % 2 ? "ž" : "a";
  EXPECT_EQ(shorten_cell_text("", kCap), "");
  EXPECT_EQ(shorten_cell_text("žena", kCap), "žena");
  EXPECT_EQ(shorten_cell_text(at_cap, kCap), at_cap);  // exactly the cap: nothing cut
  EXPECT_EQ(shorten_cell_text(at_cap + "x", kCap), at_cap + "\u2026");
  EXPECT_EQ(shorten_cell_text(at_cap + "\U0001F600 and more", kCap), at_cap + "\u2026");
  // Counted in characters, not bytes: ten thousand two-byte letters stay whole.
  std::string wide;
  for (size_t i = 0; i < kCap; ++i) wide += "ž";
  EXPECT_EQ(shorten_cell_text(wide, kCap), wide);
  EXPECT_EQ(czt_test::count_chars(shorten_cell_text(wide + wide, kCap)),
            static_cast<int>(kCap) + 1);
}

// ---------------------------------------------------------------- estimate and counts

struct EstimateLinesCase {
  std::string text;
  int width;
  int expected;
};

const std::vector<EstimateLinesCase> kEstimateLinesCases = {
    {"", 20, 1},
    {std::string(19, 'a'), 20, 1},
    {std::string(20, 'a'), 20, 2},
    {std::string(40, 'a'), 20, 3},
    {czt_test::repeat("ž", 19), 20, 1},  // 38 bytes, 19 characters
    {"abc", 0, 4},                       // width taken as 1
    {"abc", -5, 4},
    {"", 0, 1},
    {"dívek 2", 5, 2},                      // counted after normalisation: 5 characters
    {std::string(19, 'a') + "   ", 20, 1},  // trailing blanks trimmed
};

class EstimateLinesTest : public ::testing::TestWithParam<EstimateLinesCase> {};

TEST_P(EstimateLinesTest, Cases) {
  const EstimateLinesCase& c = GetParam();
  EXPECT_EQ(estimate_lines(c.text, c.width), c.expected)
      << "text: [" << c.text << "] width " << c.width;
}

INSTANTIATE_TEST_SUITE_P(Cases, EstimateLinesTest, ::testing::ValuesIn(kEstimateLinesCases),
                         czt_test::CaseName());

TEST(TextIndex, Str) {
  EXPECT_EQ((TextIndex{1, 0}).str(), "1.0");
  EXPECT_EQ((TextIndex{12, 34}).str(), "12.34");
}

}  // namespace
}  // namespace table
