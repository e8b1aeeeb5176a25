// A replacement that fails as it writes: a file size limit (a full disk, as
// setrlimit makes it in a child process) or a folder the process may not write
// (an unprivileged child). The earlier file stays whole and nothing is left beside
// it. Also: an existing file's permission bits carry over.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "files/replace_file.h"
#include "scratch_folder.h"

namespace files {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t entries_in(const fs::path& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

// Runs `body` in a child process; its exit status (0: all held).
int in_child(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

struct LimitCase {
  const char* name;
  std::function<void(const fs::path& folder)> limit;  // run in the child before the replacement
  std::errc error;
};

class FailingReplacement : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FailingReplacement, KeepsTheEarlierFileWhole) {
  czt_test::ScratchFolder scratch;
  const fs::path folder = fs::path(scratch.path()) / "exports";
  fs::create_directories(folder);
  const fs::path target = folder / "anki.txt";
  std::string earlier;
  for (int i = 0; i < 500; ++i)
    earlier += "ženy\tžena：複数 １格・主格 " + std::to_string(i) + "\n";
  ASSERT_FALSE(replace_file(target, earlier));
  const int status = in_child([&] {
    GetParam().limit(folder);
    // Past the limit in characters of two bytes: a cut file would end inside one.
    std::string next;
    while (next.size() < 4'000'000) next += "čeština ";
    FileReplacement replacement(target);
    if (replacement.error()) return replacement.error() == GetParam().error ? 0 : 10;
    if (replacement.write(next) && replacement.commit()) return 11;
    return replacement.error() == GetParam().error ? 0 : 12;
  });
  fs::permissions(folder, fs::perms(0755));  // as the child may have left it
  EXPECT_EQ(status, 0) << "10/12: another error, 11: no failure";
  EXPECT_EQ(bytes_of(target), earlier);
  EXPECT_EQ(entries_in(folder), 1u) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(
    Limits, FailingReplacement,
    ::testing::Values(LimitCase{"FileSizeLimit",
                                [](const fs::path&) {
                                  signal(SIGXFSZ,
                                         SIG_IGN);  // the write past it fails with EFBIG instead
                                  const rlimit limit{1024 * 1024, 1024 * 1024};
                                  setrlimit(RLIMIT_FSIZE, &limit);
                                },
                                std::errc::file_too_large},
                      // Tests may run as root, for whom no permission bit stops a write.
                      LimitCase{"FolderNotWritable",
                                [](const fs::path& folder) {
                                  fs::permissions(folder.parent_path(), fs::perms(0755));
                                  fs::permissions(folder, fs::perms(0555));
                                  if (getuid() == 0 && setuid(65534) != 0) _exit(20);
                                },
                                std::errc::permission_denied}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceFile, KeepsTheEarlierFilesPermissions) {
  czt_test::ScratchFolder scratch;
  const fs::path target = fs::path(scratch.path()) / "anki.txt";
  ASSERT_FALSE(replace_file(target, "earlier"));
  fs::permissions(target, fs::perms(0640));
  ASSERT_FALSE(replace_file(target, "new"));
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
}

}  // namespace
}  // namespace files
