// No exception leaves the bridge's Tcl callbacks: every allocation inside a command
// procedure and a timer is made to fail in turn (this binary links the failing
// operator new). Each failure must end as the command's error, or be dropped by the timer, and the
// interpreter must go on working.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "failing_allocation.h"
#include "tk/interp.h"

namespace {

using namespace czt_test;

// Texts too long for the small-string buffer, so every copy of them allocates.
const std::string kLongArgument(100, 'a');
const std::string kLongMessage = "a failure whose description is long enough to be allocated";

class CallbackFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    interp = tk::Interp::create("czt-test");
    // Armed and disarmed from inside a script, so that the only C++ code that runs
    // while an allocation may fail is the callback under test. Neither command
    // allocates: no arguments, and a closure small enough to be stored inline.
    interp->define("::czt::arm",
                   [this](const std::vector<std::string>&) { fail_allocation(armed_at); });
    interp->define("::czt::disarm",
                   [](const std::vector<std::string>&) { disarm_allocation_failure(); });
  }

  // Evaluates `script` (which arms and disarms) with the n-th allocation failing,
  // for n = 1, 2, ... until a run has no allocation left to fail. The failure must
  // stay inside the script; after each, `check` must see a working interpreter.
  template <typename Before, typename Check>
  int fail_each_allocation(const std::string& script, Before before, Check check) {
    int failures = 0;
    for (armed_at = 1; armed_at < 10000; ++armed_at) {
      before();
      EXPECT_NO_THROW(interp->call({"eval", script}))
          << "allocation " << armed_at << " escaped a callback";
      disarm_allocation_failure();
      if (!allocation_failed()) break;
      ++failures;
      check(armed_at);
    }
    return failures;
  }

  long armed_at = 0;
  std::unique_ptr<tk::Interp> interp;
};

TEST_F(CallbackFailureTest, CommandProcedureEndsInTheCommandsError) {
  std::vector<std::string> seen;
  interp->define("::czt::probe", [&](const std::vector<std::string>& args) { seen = args; });
  interp->define("::czt::fails",
                 [](const std::vector<std::string>&) { throw std::runtime_error(kLongMessage); });
  const std::string script = "::czt::arm; catch {::czt::probe " + kLongArgument + " " +
                             kLongArgument + "}; catch {::czt::fails " + kLongArgument +
                             "}; ::czt::disarm";
  const int failures = fail_each_allocation(
      script, [] {},
      [&](long n) {
        seen.clear();
        interp->call({"::czt::probe", kLongArgument});
        EXPECT_EQ(seen, std::vector<std::string>{kLongArgument}) << "after allocation " << n;
        EXPECT_EQ(interp->call({"catch", tk::Arg{"::czt::fails"}, "msg"}), "1");
        EXPECT_EQ(interp->get_var("msg"), kLongMessage);
      });
  EXPECT_GT(failures, 3);
}

TEST_F(CallbackFailureTest, TimerDropsItsFailureAndTheLoopGoesOn) {
  int ran = 0;
  const int failures = fail_each_allocation(
      "::czt::arm; update; ::czt::disarm",
      [&] {
        interp->after(0, [&] {
          std::string copy = kLongArgument;  // allocates inside the timer
          ++ran;
        });
      },
      [&](long n) {
        const int before = ran;
        interp->after(0, [&] { ++ran; });
        interp->update();
        EXPECT_EQ(ran, before + 1) << "after allocation " << n;
      });
  EXPECT_GT(failures, 0);
}

}  // namespace
