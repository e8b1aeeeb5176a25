// The window's scaling at start: from the Xft.dpi resource of the X server's
// resource database (set here on the root window, as xrdb does) and from the
// CZECH_TABLES_SCALE override. Each case builds the real window anew.
#include <stdlib.h>

#include <optional>

#include "window_fixture.h"

// Xlib after the test headers: its macros (None, Bool, Status) clash with theirs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

namespace czt_test {
namespace {

// Sets (or with nullopt removes) RESOURCE_MANAGER on the root window.
void set_resource_database(const std::optional<std::string>& text) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  Window root = DefaultRootWindow(display);
  if (text) {
    XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text->data()),
                    static_cast<int>(text->size()));
  } else {
    XDeleteProperty(display, root, XA_RESOURCE_MANAGER);
  }
  XSync(display, False);
  XCloseDisplay(display);
}

// A scaling no case sets: seeing it afterwards means the window left it alone.
constexpr double kUntouched = 1.111;

class ScalingWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    saved_ = tk->call({"tk", "scaling"});
  }
  void TearDown() override {
    set_resource_database(std::nullopt);
    unsetenv("CZECH_TABLES_SCALE");
    tk->call({"tk", "scaling", saved_});
    WindowTest::TearDown();
  }

  // The window built again under these settings; the toolkit's scaling it leaves.
  double scaling_of_new_window(const std::optional<std::string>& resources, const char* variable) {
    set_resource_database(resources);
    if (variable)
      setenv("CZECH_TABLES_SCALE", variable, 1);
    else
      unsetenv("CZECH_TABLES_SCALE");
    tk->call({"tk", "scaling", kUntouched});
    rebuild_window(server->base_url());
    return std::stod(tk->call({"tk", "scaling"}));
  }

  std::string saved_;
};

TEST_F(ScalingWindowTest, XftDpiSetsTheScalingAndTheVariableOverridesIt) {
  struct Case {
    const char* name;
    std::optional<std::string> resources;
    const char* variable;
    double expected;  // pixels per point
  };
  const std::vector<Case> cases = {
      {"nothing set", std::nullopt, nullptr, kUntouched},
      {"doubled desktop", "Xft.dpi:\t192\n", nullptr, 192.0 / 72},
      {"standard desktop", "Xft.dpi:\t96\n", nullptr, 96.0 / 72},
      {"among other resources", "Xcursor.size:\t48\n*background:\tgray\nXft.dpi:\t144\n", nullptr,
       2.0},
      {"loose binding", "*dpi:\t120\n", nullptr, 120.0 / 72},
      {"not a number", "Xft.dpi:\tdouble\n", nullptr, kUntouched},
      {"out of bounds", "Xft.dpi:\t9600\n", nullptr, kUntouched},
      {"another program's dpi", "Emacs.dpi:\t192\n", nullptr, kUntouched},
      {"override alone", std::nullopt, "1.5", 1.5 * 96 / 72},
      {"override beats the resource", "Xft.dpi:\t192\n", "1", 96.0 / 72},
      {"override enlarges a 96 dpi desktop", "Xft.dpi:\t96\n", "2", 192.0 / 72},
      {"bad override ignored", "Xft.dpi:\t192\n", "zwei", 192.0 / 72},
      {"zero override ignored", "Xft.dpi:\t192\n", "0", 192.0 / 72},
      {"huge override ignored", std::nullopt, "50", kUntouched},
      {"empty override ignored", "Xft.dpi:\t192\n", "", 192.0 / 72},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(scaling_of_new_window(c.resources, c.variable), c.expected, 0.01) << c.name;
  }
}

// Points stay points: at Xft.dpi 192 a text in a font given in points is twice as
// wide in pixels as at 96, the window's own fonts among them.
TEST_F(ScalingWindowTest, Dpi192DrawsTextTwiceAsLarge) {
  auto measure = [&](const std::optional<std::string>& resources) {
    scaling_of_new_window(resources, nullptr);
    return std::stod(tk->call({"font", "measure", tk::Arg{"Helvetica", 31}, "MMMMMMMMMM"}));
  };
  const double at96 = measure("Xft.dpi:\t96\n");
  const double at192 = measure("Xft.dpi:\t192\n");
  EXPECT_NEAR(at192 / at96, 2.0, 0.1);
  EXPECT_NEAR(std::stod(tk->call({"tk", "scaling"})), 2 * 96.0 / 72, 0.01);
}

}  // namespace
}  // namespace czt_test
