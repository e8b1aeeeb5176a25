#include "table/table_model.h"

#include <gtest/gtest.h>

#include "table/table_export.h"

#include <string>

namespace table {
namespace {

TEST(DisplayModel, ShowsTheFirstRowsEachPaddedOrCutToTheColumns) {
  TableRows rows;
  for (int i = 0; i < kCardLimits.max_rows + 2; ++i) rows.push_back({"r" + std::to_string(i)});
  rows[1] = {"a", "b", "c", "d"};
  const Model model = build_model(rows, "", kCardLimits);
  ASSERT_EQ(model.size(), static_cast<size_t>(kCardLimits.max_rows));
  EXPECT_EQ(model[0][0].text, "r0");
  EXPECT_EQ(model[0][1].text, "");
  EXPECT_EQ(model[0][2].text, "");
  EXPECT_EQ(model[1][2].text, "c");  // "d" is cut off
  EXPECT_EQ(model.back()[0].text, "r9");
  EXPECT_TRUE(build_model({}, "pes", kCardLimits).empty());
}

TEST(DisplayModel, EachCellIsTheRulesAppliedToItsText) {
  // The text rules in their order, and the highlight computed on the shown text.
  const std::string long_cell(kCardLimits.max_cell_chars + 5, 'x');
  const TableRows rows = {{"1.\u00A0pád  2", "Žena", "ženy 3"},
                          {"přechodník přítomný m.", "přechodník přítomný m.", long_cell},
                          {"ŽENA žena", "ženatý", "žena-x"}};
  const Model model = build_model(rows, " žena ", kCardLimits);
  ASSERT_EQ(model.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int j = 0; j < kColumns; ++j) {
      const Cell& cell = model[i][static_cast<size_t>(j)];
      const std::string text =
          shorten_cell_text(convert_cz_terms(normalize_spaces(rows[i][static_cast<size_t>(j)])),
                            kCardLimits.max_cell_chars);
      EXPECT_EQ(cell.text, text) << i << "," << j;
      EXPECT_EQ(cell.highlights.size(), highlight_ranges(text, prepare_query("žena")).size())
          << i << "," << j;
      EXPECT_EQ(cell.two_line_header, is_male_participle_header(text, j)) << i << "," << j;
    }
  }
  EXPECT_EQ(model[0][1].highlights.size(), 1u);  // case-insensitive
  EXPECT_EQ(model[2][0].highlights.size(), 2u);  // every whole-word occurrence
  EXPECT_TRUE(model[2][1].highlights.empty());   // not inside a longer word
  EXPECT_TRUE(model[1][0].two_line_header);      // the header, in the first column only
  EXPECT_FALSE(model[1][1].two_line_header);
  EXPECT_LT(model[1][2].text.size(), long_cell.size());
}

TEST(DisplayModel, AnEmptyQueryHighlightsNothing) {
  const Model model = build_model({{"žena", " ", ""}}, "  ", kCardLimits);
  for (const Cell& cell : model.at(0)) EXPECT_TRUE(cell.highlights.empty());
}

}  // namespace
}  // namespace table
