// The real program's command line: --help and --version print and end, an unknown
// option ends with status 2 before any window, and a word given is looked up at start.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the program with `args` and no display: a window it tried to open would end
// it with status 1 and "ウィンドウを開けません".
Outcome run_without_display(const std::string& args) {
  const ScratchFolder folder;
  const std::string out_file = folder.file("out"), err_file = folder.file("err");
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=verify_asan_link_order=0 XDG_DATA_HOME=" +
      folder.path() + " " + std::string(CZT_PROGRAM) + " " + args + " >" + out_file + " 2>" +
      err_file + " </dev/null";
  Outcome o;
  const int raw = std::system(command.c_str());
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.out = read_file(out_file);
  o.err = read_file(err_file);
  return o;
}

TEST(CommandLine, HelpPrintsTheUsageAndEndsWithZero) {
  Outcome o = run_without_display("--help");
  EXPECT_EQ(o.status, 0);
  EXPECT_THAT(o.out, StartsWith("使い方 / usage: czech-tables"));
  EXPECT_EQ(o.err, "");
}

TEST(CommandLine, VersionPrintsTheVersionAndEndsWithZero) {
  Outcome o = run_without_display("--version");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, std::string("czech-tables ") + CZT_VERSION + "\n");
}

TEST(CommandLine, AnUnknownOptionEndsWithTwoBeforeAnyWindow) {
  Outcome o = run_without_display("--frobnicate žena");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_THAT(o.err, HasSubstr("--frobnicate"));
  EXPECT_THAT(o.err, HasSubstr("使い方 / usage: czech-tables"));
  EXPECT_THAT(o.err, ::testing::Not(HasSubstr("ウィンドウ")));
}

TEST(CommandLine, AWordIsLookedUpOnceAtStart) {
  // An empty word is the one lookup that needs no site: its warning dialog shows
  // that the lookup ran. (That a word makes exactly one request is shown by
  // SuggestionWindowTest.LookUpFromOutsideActsAsTypingAndReturn.) The learner's data
  // folder is the test's own: a start that shows no table writes nothing there.
  const ScratchFolder data;
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    execl(CZT_PROGRAM, CZT_PROGRAM, "  ", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  std::string dialog;
  for (int i = 0; i < 150 && dialog.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    dialog = command_output(
        "xdotool search --onlyvisible --classname '^__tk__messagebox$' 2>/dev/null | head -n1");
  }
  const std::string title = dialog.empty() ? "" : command_output("xdotool getwindowname " + dialog);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_FALSE(dialog.empty()) << "no dialog appeared";
  EXPECT_EQ(title, "入力エラー");
  EXPECT_TRUE(std::filesystem::is_empty(data.path())) << "the start wrote into the data folder";
}

// Closing the window as it first shows takes its widgets away under the lookup of
// the word given; the program must then end as after any close, not abort.
TEST_F(WindowTest, TheStartLookupEndsQuietlyWhenTheWindowGoesAsItOpens) {
  serve(read_fixture("noun_zena.html"));
  tk->after(0, [this] { destroy_widgets(); });
  EXPECT_NO_THROW(app::look_up_at_start(*tk, *window, "žena"));
  EXPECT_EQ(server->request_count(), 0u);
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
}  // namespace czt_test
