// The script-library rule: where Tcl and Tk may load scripts from.
//
// A program that carries its own script library (files::tcl_library: the Windows zip)
// runs Tcl code from that library and its lib folder only: init.tcl, Tk's library,
// packages (auto_path), modules (tcl::tm) and encodings. Left alone, Tcl also searches
// folders beside and above the executable (<program folder>/../lib for packages, the
// modules under <program folder>/../lib/tcl8 and the folders of TCLLIBPATH and
// TCL8_x_TM_PATH): unzipped at a drive's root, that is C:\lib, which any user may
// create, and a module found there (a newer msgcat, which Tk asks for as it starts)
// would run in the learner's session. An installed program uses the system's Tcl and
// Tk as they are installed, and nothing here applies to it.
//
// The rule takes two steps around Tcl_Init, both in Interp::create; a caller may
// rely on this: when both succeed, no Tcl code outside the carried lib folder is
// looked for, whatever the environment says.
#pragma once

#include <filesystem>

struct Tcl_Interp;

namespace tk {

// Before Tcl_Init: names the library's folder (tcl_library), the package path
// (auto_path: the library and its lib folder) and Tk's library (tk_library), so that
// neither Tcl nor Tk searches for one. False, with the interpreter's error as its
// result, when Tcl refuses.
bool name_carried_libraries(Tcl_Interp* interp, const std::filesystem::path& tcl_library);

// After Tcl_Init, before Tk_Init: cuts the package and module paths back to the lib
// folder (init.tcl has set its defaults by then, from the environment too) and reads
// encodings from the library. False, with the interpreter's error, when Tcl refuses.
bool confine_script_search(Tcl_Interp* interp, const std::filesystem::path& tcl_library);

}  // namespace tk
