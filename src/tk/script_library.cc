#include "tk/script_library.h"

#include <tcl.h>

#include <string>
#include <vector>

#include "tk/interp.h"

namespace tk {
namespace {

std::string utf8_path(const std::filesystem::path& path) {
  const std::u8string text = path.generic_u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

bool set_global(Tcl_Interp* interp, const char* name, const Arg& value) {
  return Tcl_SetVar2Ex(interp, name, nullptr, value.obj(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) !=
         nullptr;
}

bool eval_words(Tcl_Interp* interp, const std::vector<Arg>& words) {
  std::vector<Tcl_Obj*> objv;
  for (const Arg& w : words) objv.push_back(w.obj());
  return Tcl_EvalObjv(interp, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL) ==
         TCL_OK;
}

}  // namespace

bool name_carried_libraries(Tcl_Interp* interp, const std::filesystem::path& tcl_library) {
  const std::filesystem::path lib = tcl_library.parent_path();
  return set_global(interp, "tcl_library", Arg(utf8_path(tcl_library))) &&
         set_global(interp, "auto_path", Arg{Arg(utf8_path(tcl_library)), Arg(utf8_path(lib))}) &&
         set_global(interp, "tk_library", Arg(utf8_path(lib / "tk8.6")));
}

bool confine_script_search(Tcl_Interp* interp, const std::filesystem::path& tcl_library) {
  const std::filesystem::path lib = tcl_library.parent_path();
  if (!set_global(interp, "auto_path", Arg{Arg(utf8_path(tcl_library)), Arg(utf8_path(lib))}))
    return false;
  // Asking for the module paths loads tm.tcl, which adds its defaults; then every
  // path goes and only the program's own module roots (lib/tcl8/8.x) come back.
  if (!eval_words(interp, {"::tcl::tm::path", "list"})) return false;
  Tcl_Obj* paths = Tcl_DuplicateObj(Tcl_GetObjResult(interp));
  Tcl_IncrRefCount(paths);
  Tcl_Obj** items = nullptr;
  int count = 0;
  bool ok = Tcl_ListObjGetElements(interp, paths, &count, &items) == TCL_OK;
  for (int i = 0; ok && i < count; ++i) {
    Tcl_Obj* words[] = {Tcl_NewStringObj("::tcl::tm::path", -1), Tcl_NewStringObj("remove", -1),
                        items[i]};
    for (Tcl_Obj* w : words) Tcl_IncrRefCount(w);
    ok = Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL) == TCL_OK;
    for (Tcl_Obj* w : words) Tcl_DecrRefCount(w);
  }
  Tcl_DecrRefCount(paths);
  return ok && eval_words(interp, {"::tcl::tm::roots", Arg{Arg(utf8_path(lib))}}) &&
         eval_words(interp, {"encoding", "dirs", Arg{Arg(utf8_path(tcl_library / "encoding"))}});
}

}  // namespace tk
