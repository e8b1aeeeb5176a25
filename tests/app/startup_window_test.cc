// The start-up check: when the HTTP client cannot be used, only the "起動エラー"
// dialog shows (no main window) and the program ends with a non-zero status.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "scratch_folder.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Starts the real program (optionally with LD_PRELOAD) and returns its pid. Its data
// folder (the notebook's) is a temporary one of the test's own.
pid_t start_program(const char* preload) {
  static const ScratchFolder data;
  pid_t pid = fork();
  if (pid == 0) {
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    if (preload) setenv("LD_PRELOAD", preload, 1);
    setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
    execl(CZT_PROGRAM, CZT_PROGRAM, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits up to `seconds` for the process to end; kills it when it does not.
bool wait_exit(pid_t pid, int seconds, int* status) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return false;
}

// The first visible window of that WM_CLASS name within 15 s, or "".
std::string wait_for_window(const std::string& classname) {
  for (int i = 0; i < 150; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string w = command_output("xdotool search --onlyvisible --classname '^" + classname +
                                   "$' 2>/dev/null | head -n1");
    if (!w.empty()) return w;
  }
  return {};
}

TEST_F(WindowTest, StartupErrorDialogStandsAloneOverAWithdrawnRoot) {
  app::show_startup_error(*tk, "libcurl を初期化できません");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "起動エラー");
  EXPECT_EQ(dialogs[0].icon, "error");
  // In lines that fit the box: the failure, an empty line, then what to run.
  EXPECT_THAT(dialogs[0].message,
              StartsWith("必要なモジュールが見つかりません: libcurl を初期化できません"));
  EXPECT_THAT(dialogs[0].message, HasSubstr("次を実行してください:"));
  EXPECT_THAT(dialogs[0].message, EndsWith("sudo apt-get install libcurl4 libxml2"));
  EXPECT_THAT(dialogs[0].shown, HasSubstr("\n\n次を実行してください:\n"));
  EXPECT_EQ(tk->call({"wm", "state", "."}), "withdrawn");
  tk->call({"wm", "deiconify", "."});
}

TEST(StartupFailure, RealProgramShowsOnlyTheErrorDialogAndExitsNonZero) {
  pid_t pid = start_program(CZT_FAIL_CURL_SHIM);
  ASSERT_GT(pid, 0);

  std::string dialog = wait_for_window("__tk__messagebox");
  ASSERT_FALSE(dialog.empty()) << "no message box appeared";
  // Titles are UTF-8 (_NET_WM_NAME), which xdotool's name search does not match.
  EXPECT_EQ(command_output("xdotool getwindowname " + dialog), "起動エラー");
  // The program's main window (WM_CLASS "czech-tables") never shows.
  EXPECT_EQ(command_output("xdotool search --onlyvisible --classname '^czech-tables$' 2>/dev/null"),
            "");

  command_output("xdotool windowfocus --sync " + dialog +
                 " key --clearmodifiers Return 2>/dev/null");

  int status = 0;
  ASSERT_TRUE(wait_exit(pid, 10, &status))
      << "the program did not end after the dialog was dismissed";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(WEXITSTATUS(status), 127) << "the program could not be started";
}

TEST(ProgramExit, ClosingTheWindowEndsWithStatusZero) {
  pid_t pid = start_program(nullptr);
  ASSERT_GT(pid, 0);
  std::string window = wait_for_window("czech-tables");
  ASSERT_FALSE(window.empty()) << "the main window did not appear";
  EXPECT_EQ(command_output("xdotool getwindowname " + window), "チェコ語変化表");

  command_output(std::string(CZT_SEND_WM_DELETE) + " " + window);
  int status = 0;
  ASSERT_TRUE(wait_exit(pid, 10, &status)) << "the program did not end when its window was closed";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace czt_test
