#include "notebook/notebook_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace notebook {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct PathCase {
  const char* name;
  const char* xdg_data_home;
  const char* home;
  const char* expected;  // nullptr: no path
};

class DefaultNotebookPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(DefaultNotebookPath, FollowsTheDataFolderRules) {
  const PathCase& c = GetParam();
  ScopedEnv data("XDG_DATA_HOME", c.xdg_data_home);
  ScopedEnv home("HOME", c.home);
  const std::optional<std::filesystem::path> path = default_notebook_path();
  if (c.expected == nullptr) {
    EXPECT_FALSE(path.has_value());
  } else {
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->string(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultNotebookPath,
    ::testing::Values(
        PathCase{"xdg_set", "/d/data", "/home/u", "/d/data/czech-tables/notebook.sqlite3"},
        PathCase{"xdg_unset", nullptr, "/home/u",
                 "/home/u/.local/share/czech-tables/notebook.sqlite3"},
        PathCase{"xdg_empty", "", "/home/u", "/home/u/.local/share/czech-tables/notebook.sqlite3"},
        PathCase{"xdg_relative_is_ignored", "data", "/home/u",
                 "/home/u/.local/share/czech-tables/notebook.sqlite3"},
        PathCase{"czech_and_japanese_folders", "/home/jiří/データ", "/x",
                 "/home/jiří/データ/czech-tables/notebook.sqlite3"},
        PathCase{"no_home_at_all", nullptr, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace notebook
