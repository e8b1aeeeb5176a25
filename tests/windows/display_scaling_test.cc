// The toolkit's scaling from Windows' own DPI, which the runner sets to 144 (150 %)
// in Wine's registry, and from the CZECH_TABLES_SCALE override. The binary is
// declared DPI aware by the program's manifest; without that, Windows would report
// 96 dpi and stretch the window's bitmap instead.
#include "app/display_scaling.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "tk/interp.h"

namespace app {
namespace {

struct ScalingCase {
  const char* name;
  const char* variable;  // CZECH_TABLES_SCALE, or null
  double scaling;        // pixels per point the toolkit is left with
};

class WindowsScaling : public ::testing::TestWithParam<ScalingCase> {
 protected:
  static void SetUpTestSuite() { tk = tk::Interp::create("czech-tables").release(); }
  static void TearDownTestSuite() { delete tk; }
  void TearDown() override { _putenv_s("CZECH_TABLES_SCALE", ""); }
  static tk::Interp* tk;
};
tk::Interp* WindowsScaling::tk = nullptr;

TEST_P(WindowsScaling, FollowsTheSystemDpiUnlessOverridden) {
  _putenv_s("CZECH_TABLES_SCALE", GetParam().variable ? GetParam().variable : "");
  tk->call({"tk", "scaling", 1.111});
  apply_display_scaling(*tk);
  // Tk on Windows keeps the scaling as the screen's width in whole millimetres, so
  // it reads back within a few thousandths of what was set.
  EXPECT_NEAR(std::stod(tk->call({"tk", "scaling"})), GetParam().scaling, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowsScaling,
                         ::testing::Values(ScalingCase{"SystemDpi144", nullptr, 144.0 / 72},
                                           ScalingCase{"Override3", "3", 3 * 96.0 / 72},
                                           ScalingCase{"BadOverrideIgnored", "huge", 144.0 / 72}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
