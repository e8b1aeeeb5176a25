// The bridge must show any text literally: nothing a page holds may run as script.
#include "tk/interp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class InterpTest : public ::testing::Test {
 protected:
  void SetUp() override { interp = tk::Interp::create("czt-test"); }
  std::unique_ptr<tk::Interp> interp;
};

// The file a script hidden in a text would create: named after the process, so that
// two runs side by side never see each other's.
const std::string kPwned = "/tmp/czt_tk_pwned_" + std::to_string(getpid());
const std::string kExec = "[exec touch " + kPwned + "]";

const char* kHostile[] = {
    kExec.c_str(),
    "$tcl_version",
    "}}{",
    "{unbalanced",
    "back\\slash \\n \\u0041",
    "a;b\n[set x 1]",
    "čeština 日本語 😀",
    std::string_view("nul\0inside", 10).data(),
};

TEST_F(InterpTest, TextsReachWidgetsLiterally) {
  std::filesystem::remove(kPwned);
  interp->call({"text", ".t"});
  interp->call({"label", ".l"});
  for (const char* raw : kHostile) {
    std::string text = raw == kHostile[7] ? std::string("nul\0inside", 10) : std::string(raw);
    SCOPED_TRACE(text);
    interp->call({".t", "delete", "1.0", "end"});
    interp->call({".t", "insert", "1.0", text});
    EXPECT_EQ(interp->call({".t", "get", "1.0", "end-1c"}), text);
    interp->call({".l", "configure", "-text", text});
    EXPECT_EQ(interp->call({".l", "cget", "-text"}), text);
    interp->set_var("v", text);
    EXPECT_EQ(interp->get_var("v"), text);
  }
  EXPECT_FALSE(std::filesystem::exists(kPwned));
}

// Bytes that are not UTF-8 (typed into the word field from outside, say) arrive as
// U+FFFD, never as the Latin-1 letters Tcl's own decoder reads them as.
TEST_F(InterpTest, IllFormedUtf8ArrivesAsReplacementCharacters) {
  struct Case {
    std::string sent;
    std::string arrived;
  };
  const Case cases[] = {
      {"ze\xFFna", "ze\uFFFDna"},
      {"\xC5", "\uFFFD"},                       // a sequence cut short
      {"\xC0\xAF!", "\uFFFD\uFFFD!"},           // an overlong form
      {"\xF0\x9F\x98\x80\xE2\x82", "😀\uFFFD"},  // after a character outside the BMP
  };
  interp->call({"entry", ".e"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrived);
    interp->call({".e", "delete", 0, "end"});
    interp->call({".e", "insert", 0, c.sent});
    EXPECT_EQ(interp->call({".e", "get"}), c.arrived);
  }
}

// The other way: a Tcl string may hold bytes that are no UTF-8 (Tk hands another
// program's UTF8_STRING selection over as it came). Each ill-formed sequence reaches
// the program as U+FFFD; Tcl's own forms of NUL and of a character outside the BMP
// stay those characters.
TEST_F(InterpTest, BytesInATclStringThatAreNotUtf8ArriveAsReplacementCharacters) {
  struct Case {
    const char* tcl_bytes;  // in hexadecimal
    std::string arrived;
  };
  const Case cases[] = {
      {"7a65ff6e61", "ze\uFFFDna"},
      {"c5", "\uFFFD"},                // a sequence cut short
      {"c0af21", "\uFFFD\uFFFD!"},     // an overlong form
      {"c080", std::string("\0", 1)},  // Tcl's NUL
      {"eda0bdedb880ff", "😀\uFFFD"},   // Tcl's form of U+1F600
      {"c5a5c3ad", "ťí"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tcl_bytes);
    const std::string bytes = interp->call({"binary", "decode", "hex", c.tcl_bytes});
    EXPECT_EQ(interp->call({"encoding", "convertfrom", "identity", bytes}), c.arrived);
  }
}

TEST_F(InterpTest, CallFailureThrowsWithMessage) {
  try {
    interp->call({"no_such_command_xyz"});
    FAIL() << "expected tk::Error";
  } catch (const tk::Error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_command_xyz"), std::string::npos);
  }
  EXPECT_FALSE(interp->try_call({"no_such_command_xyz"}));
}

TEST_F(InterpTest, DefinedCommandReceivesArgumentsAndReportsErrors) {
  std::vector<std::string> seen;
  interp->define("::czt::probe", [&](const std::vector<std::string>& args) { seen = args; });
  interp->call({"::czt::probe", "[exec x]", "ž"});
  EXPECT_EQ(seen, (std::vector<std::string>{"[exec x]", "ž"}));

  interp->define("::czt::fails",
                 [](const std::vector<std::string>&) { throw std::runtime_error("boom"); });
  EXPECT_THROW(interp->call({"::czt::fails"}), tk::Error);
}

TEST_F(InterpTest, TimersRunFromTheEventLoopInOrder) {
  std::vector<int> order;
  interp->after(30, [&] { order.push_back(2); });
  interp->after(0, [&] { order.push_back(1); });
  for (int i = 0; i < 200 && order.size() < 2; ++i) {
    interp->do_one_event(false);
    usleep(1000);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(InterpTest, PendingTimersAreDroppedWithTheInterpreter) {
  bool ran = false;
  interp->after(10, [&] { ran = true; });
  interp.reset();
  usleep(20000);
  auto again = tk::Interp::create("czt-test");
  for (int i = 0; i < 50; ++i) again->do_one_event(false);
  EXPECT_FALSE(ran);
}

// A held font outlives every widget that used it, and the hold ends cleanly both when
// the window is closed first (as the user does) and when the interpreter goes first.
TEST_F(InterpTest, HeldFontSurvivesItsWidgetsAndEndsWithTheWindow) {
  interp->call({"font", "create", "czt_held", "-family", "Arial", "-size", 12});
  interp->hold_font("czt_held");
  interp->hold_font("TkFixedFont");
  for (int round = 0; round < 3; ++round) {
    interp->call({"text", ".t", "-font", "czt_held"});
    EXPECT_EQ(interp->call({".t", "cget", "-font"}), "czt_held");
    interp->call({"destroy", ".t"});
  }
  EXPECT_THROW(interp->hold_font(""), tk::Error);

  interp->call({"destroy", "."});  // the holds are released before Tk drops its fonts
  interp.reset();
  auto again = tk::Interp::create("czt-test");
  again->hold_font("TkFixedFont");
  again.reset();  // the interpreter goes first this time
}

}  // namespace
