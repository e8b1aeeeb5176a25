// The script-library rule on the system's own Tcl library, taken as if the program
// carried it: once the rule's two steps have run, Tcl code that the environment points
// to (TCLLIBPATH, TCL8_5_TM_PATH) is never found. The Windows suites check the same
// with the zip's layout and code planted beside the executable.
#include "tk/script_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <tcl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string eval(Tcl_Interp* interp, const char* script) {
  Tcl_Eval(interp, script);
  return Tcl_GetStringResult(interp);
}

class ScriptLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    Tcl_FindExecutable(nullptr);
    // The library this Tcl finds by itself stands in for the carried one.
    Tcl_Interp* plain = Tcl_CreateInterp();
    ASSERT_EQ(Tcl_Init(plain), TCL_OK) << Tcl_GetStringResult(plain);
    library_ = Tcl_GetVar(plain, "tcl_library", TCL_GLOBAL_ONLY);
    Tcl_DeleteInterp(plain);
    lib_ = fs::path(library_).parent_path().generic_string();

    // Code where the environment points: a package and a module that mark when they run.
    ASSERT_FALSE(scratch_.path().empty());
    fs::create_directories(scratch_.file("tm"));
    std::ofstream(scratch_.file("pkgIndex.tcl"))
        << "package ifneeded planted 1.0 {set ::planted package; package provide planted 1.0}\n";
    std::ofstream(scratch_.file("tm/planted_module-1.0.tm"))
        << "set ::planted module\npackage provide planted_module 1.0\n";
    setenv("TCLLIBPATH", scratch_.path().c_str(), 1);
    setenv("TCL8_5_TM_PATH", scratch_.file("tm").c_str(), 1);
    interp_ = Tcl_CreateInterp();
  }
  void TearDown() override {
    if (interp_) Tcl_DeleteInterp(interp_);
    unsetenv("TCLLIBPATH");
    unsetenv("TCL8_5_TM_PATH");
  }

  czt_test::ScratchFolder scratch_;
  std::string library_;  // the folder with init.tcl
  std::string lib_;      // its parent: the program's lib folder
  Tcl_Interp* interp_ = nullptr;
};

TEST_F(ScriptLibrary, PlantedCodeRunsWithoutTheRule) {
  ASSERT_EQ(Tcl_Init(interp_), TCL_OK) << Tcl_GetStringResult(interp_);
  EXPECT_EQ(eval(interp_, "package require planted"), "1.0");
  EXPECT_EQ(eval(interp_, "package require planted_module"), "1.0");
  EXPECT_EQ(eval(interp_, "set ::planted"), "module");
}

TEST_F(ScriptLibrary, OnlyTheLibraryAndItsLibFolderAreSearched) {
  ASSERT_TRUE(tk::name_carried_libraries(interp_, library_)) << Tcl_GetStringResult(interp_);
  ASSERT_EQ(Tcl_Init(interp_), TCL_OK) << Tcl_GetStringResult(interp_);
  ASSERT_TRUE(tk::confine_script_search(interp_, library_)) << Tcl_GetStringResult(interp_);

  EXPECT_EQ(eval(interp_, "set tcl_library"), library_);
  EXPECT_EQ(eval(interp_, "set tk_library"), lib_ + "/tk8.6");
  EXPECT_EQ(eval(interp_, "set auto_path"), library_ + " " + lib_);
  EXPECT_EQ(eval(interp_, "encoding dirs"), library_ + "/encoding");
  Tcl_Eval(interp_, "::tcl::tm::path list");
  Tcl_Obj* paths = Tcl_GetObjResult(interp_);
  int count = 0;
  ASSERT_EQ(Tcl_ListObjLength(interp_, paths, &count), TCL_OK);
  EXPECT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    Tcl_Obj* item = nullptr;
    Tcl_ListObjIndex(interp_, paths, i, &item);
    const std::string path = Tcl_GetString(item);
    EXPECT_EQ(path.rfind(lib_ + "/tcl8/", 0), 0u) << path;
  }

  EXPECT_NE(Tcl_Eval(interp_, "package require planted"), TCL_OK);
  EXPECT_NE(Tcl_Eval(interp_, "package require planted_module"), TCL_OK);
  EXPECT_EQ(Tcl_GetVar(interp_, "::planted", TCL_GLOBAL_ONLY), nullptr);
}

}  // namespace
