#include "app/scaling_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace app {
namespace {

TEST(ScalingRules, ValuesAreReadAsPlainDecimalsWithinBounds) {
  struct Case {
    const char* text;
    std::optional<double> dpi;     // as an Xft.dpi value
    std::optional<double> factor;  // as CZECH_TABLES_SCALE
  };
  const std::vector<Case> cases = {
      {"192", 192, std::nullopt},
      {" 96\t", 96, std::nullopt},
      {"144.5", 144.5, std::nullopt},
      {"2", std::nullopt, 2},
      {"1.5", std::nullopt, 1.5},
      {"0.5", std::nullopt, 0.5},
      {"5", std::nullopt, 5},
      {"48", 48, std::nullopt},
      {"480", 480, std::nullopt},
      {"47.9", std::nullopt, std::nullopt},
      {"480.1", std::nullopt, std::nullopt},
      {"0.49", std::nullopt, std::nullopt},
      {"5.01", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
      {"-2", std::nullopt, std::nullopt},
      {"+2", std::nullopt, std::nullopt},
      {"2x", std::nullopt, std::nullopt},
      {"1,5", std::nullopt, std::nullopt},
      {"1e2", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"0x60", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"2 2", std::nullopt, std::nullopt},
      {"１９２", std::nullopt, std::nullopt},  // full-width digits are no number here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_xft_dpi(c.text), c.dpi) << '"' << c.text << '"';
    EXPECT_EQ(parse_scale_factor(c.text), c.factor) << '"' << c.text << '"';
  }
}

TEST(ScalingRules, TheOverrideWinsWhenValidElseTheDpiElseNothing) {
  struct Case {
    std::optional<std::string_view> variable;
    std::optional<std::string_view> dpi;
    std::optional<double> scaling;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, "192", 192.0 / 72},
      {std::nullopt, "96", 96.0 / 72},
      {"2", std::nullopt, 192.0 / 72},
      {"1", "192", 96.0 / 72},
      {"bad", "192", 192.0 / 72},
      {"bad", "bad", std::nullopt},
      {"9", "1000", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = toolkit_scaling(c.variable, c.dpi);
    ASSERT_EQ(got.has_value(), c.scaling.has_value())
        << c.variable.value_or("-") << " / " << c.dpi.value_or("-");
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *c.scaling);
    }
  }
}

}  // namespace
}  // namespace app
