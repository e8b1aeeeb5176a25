// The notebook on Windows: its default file in the roaming application data folder,
// and a notebook kept in a folder whose name is not ASCII (a Japanese or Czech user
// name): saved, closed, opened again and read back; an unusable file there set aside
// under a dated name beside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "notebook/notebook_path.h"
#include "notebook/notebook_store.h"

namespace notebook {
namespace {

namespace fs = std::filesystem;

class NotebookOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / (L"Jiří チェコ語 " + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(folder_);
    path_ = folder_ / L"czech-tables" / L"notebook.sqlite3";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  fs::path folder_;
  fs::path path_;
};

TEST_F(NotebookOnWindows, TheDefaultFileIsInTheRoamingApplicationData) {
  const std::optional<fs::path> path = default_notebook_path();
  ASSERT_TRUE(path);
  EXPECT_EQ(path->filename().wstring(), L"notebook.sqlite3");
  EXPECT_EQ(path->parent_path().filename().wstring(), L"czech-tables");
  if (const wchar_t* app_data = _wgetenv(L"APPDATA"))
    EXPECT_TRUE(fs::equivalent(path->parent_path().parent_path(), app_data));
}

TEST_F(NotebookOnWindows, ANonAsciiFolderKeepsTheWordsAcrossRuns) {
  SavedEntry e;
  e.word = "žena";
  e.base_form = "že-na";
  e.gender = "ž.";
  e.meaning = "女性・雌（female, woman）";
  e.rows = {{"pád", "jednotné číslo", "množné číslo"}, {"1. pád", "žena", "ženy"}};
  {
    NotebookStore store(path_);
    ASSERT_TRUE(store.save(e));
    ASSERT_TRUE(store.record_lookup("ženy", "že-na"));
    EXPECT_FALSE(store.take_problem());
  }
  ASSERT_TRUE(fs::exists(path_));
  NotebookStore again(path_);
  const std::optional<SavedEntry> found = again.find_saved("žena");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->meaning, e.meaning);
  EXPECT_EQ(found->rows, e.rows);
  ASSERT_EQ(again.history().size(), 1u);
  EXPECT_EQ(again.history()[0].word, "ženy");
  // Every file SQLite made stands beside the notebook, under the name meant.
  for (const fs::directory_entry& file : fs::directory_iterator(path_.parent_path()))
    EXPECT_EQ(file.path().filename().wstring().rfind(L"notebook.sqlite3", 0), 0u);
}

TEST_F(NotebookOnWindows, AnUnusableFileIsSetAsideUnderADatedName) {
  fs::create_directories(path_.parent_path());
  std::ofstream(path_, std::ios::binary) << "not a notebook, but a learner's file";
  NotebookStore store(path_);
  const std::optional<Problem> problem = store.take_problem();
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->kind, ProblemKind::kSetAside);
  int set_aside = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(path_.parent_path())) {
    const std::wstring name = file.path().filename().wstring();
    if (name.rfind(L"notebook.sqlite3.broken-", 0) != 0) continue;
    ++set_aside;
    std::ifstream in(file.path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "not a notebook, but a learner's file");
  }
  EXPECT_EQ(set_aside, 1);
  SavedEntry e;
  e.word = "pes";
  e.rows = {{"1. pád", "pes"}};
  EXPECT_TRUE(store.save(e));
}

}  // namespace
}  // namespace notebook
