// Tcl code comes from the program's own lib folder only. The binary stands in a
// folder laid out as the zip (lib/tcl8.6, lib/tk8.6, lib/tcl8/8.5/msgcat-*.tm);
// Tcl code is planted where Tcl looks by default: <program folder>/../lib (a
// package index, an autoload index, a newer msgcat module) and the folders named
// by TCLLIBPATH and TCL8_5_TM_PATH. Each planted file writes a marker when run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace {

namespace fs = std::filesystem;

fs::path executable_folder() {
  std::wstring name(32768, L'\0');
  name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
  return fs::path(name).parent_path();
}

std::string tcl_path(const fs::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(text.begin(), text.end());
}

// Lower-cased generic form, for a prefix test that ignores Windows' case.
std::string comparable(const std::string& path) {
  std::string out = tcl_path(fs::path(std::u8string(path.begin(), path.end())).lexically_normal());
  for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

class ScriptSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path outside = executable_folder().parent_path();
    marks_ = fs::temp_directory_path() / ("czt-planted-" + std::to_string(GetCurrentProcessId()));
    fs::create_directories(marks_);
    const fs::path lib = outside / "lib";
    plant(lib / "tcl8" / "8.5" / "msgcat-99.0.tm", "module", "package provide msgcat 99.0");
    plant(lib / "pkgIndex.tcl", "package-index", "package ifneeded planted 1.0 {}");
    plant(lib / "tclIndex", "autoload-index", "", "# Tcl autoload index file, version 2.0");
    env_lib_ = outside / ("czt-env-lib-" + std::to_string(GetCurrentProcessId()));
    const fs::path& env_lib = env_lib_;
    plant(env_lib / "pkgIndex.tcl", "env-package-index", "");
    plant(env_lib / "tm" / "msgcat-98.0.tm", "env-module", "package provide msgcat 98.0");
    _putenv_s("TCLLIBPATH", tcl_path(env_lib).c_str());
    _putenv_s("TCL8_5_TM_PATH", tcl_path(env_lib / "tm").c_str());
  }
  void TearDown() override {
    _putenv_s("TCLLIBPATH", "");
    _putenv_s("TCL8_5_TM_PATH", "");
    std::error_code ignored;
    for (const fs::path& p : planted_) fs::remove(p, ignored);
    fs::remove_all(marks_, ignored);
    fs::remove_all(env_lib_, ignored);
  }

  void plant(const fs::path& file, const std::string& mark, const std::string& extra,
             const std::string& first_line = "") {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!first_line.empty()) out << first_line << "\n";
    out << "close [open {" << tcl_path(marks_ / mark) << "} w]\n" << extra << "\n";
    planted_.push_back(file);
  }

  std::vector<std::string> marks() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(marks_))
      names.push_back(tcl_path(entry.path().filename()));
    return names;
  }

  fs::path marks_;
  fs::path env_lib_;
  std::vector<fs::path> planted_;
};

TEST_F(ScriptSearch, ToolkitStartsWithTheCarriedLibrariesAndRunsNothingPlanted) {
  std::string carried_msgcat;  // the version the folder carries
  for (const auto& entry : fs::directory_iterator(executable_folder() / "lib" / "tcl8" / "8.5")) {
    const std::string name = tcl_path(entry.path().filename());
    if (name.starts_with("msgcat-")) carried_msgcat = name.substr(7, name.size() - 7 - 3);
  }
  ASSERT_FALSE(carried_msgcat.empty());
  std::unique_ptr<tk::Interp> tk = tk::Interp::create("czech-tables");
  EXPECT_EQ(tk->call({"package", "present", "msgcat"}), carried_msgcat);
  EXPECT_THROW(tk->call({"package", "require", "planted"}), tk::Error);  // every index is read
  EXPECT_THROW(tk->call({"an-unknown-command"}), tk::Error);  // every autoload index is read
  EXPECT_TRUE(marks().empty()) << "planted code ran: " << ::testing::PrintToString(marks());

  const std::string own = comparable(tcl_path(executable_folder() / "lib")) + "/";
  std::vector<std::string> searched;
  for (const std::string& p : tk->call_list({"set", "::auto_path"})) searched.push_back(p);
  for (const std::string& p : tk->call_list({"::tcl::tm::path", "list"})) searched.push_back(p);
  ASSERT_FALSE(searched.empty());
  for (const std::string& p : searched) EXPECT_EQ((comparable(p) + "/").rfind(own, 0), 0u) << p;
}

}  // namespace
