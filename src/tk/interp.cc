#include "tk/interp.h"

#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "files/companion_files.h"
#include "text/utf8.h"
#include "tk/script_library.h"

namespace tk {
namespace {

Tcl_Encoding utf8_encoding() {
  static Tcl_Encoding enc = Tcl_GetEncoding(nullptr, "utf-8");
  return enc;
}

// True when the bytes are the same in UTF-8 and in Tcl's internal form: no NUL,
// no 4-byte sequence and nothing malformed.
bool same_in_tcl(std::string_view s) {
  return text::for_each_code_point(s,
                                   [](UChar32 c, size_t, size_t) { return c > 0 && c <= 0xFFFF; });
}

// Tcl_ExternalToUtfDString and Tcl_UtfToExternalDString: one direction each.
using DStringConversion = char* (*)(Tcl_Encoding, const char*, int, Tcl_DString*);

std::string convert(std::string_view text, DStringConversion conversion) {
  if (same_in_tcl(text)) return std::string(text);
  Tcl_DString ds;
  conversion(utf8_encoding(), text.data(), static_cast<int>(text.size()), &ds);
  std::string out(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return out;
}

// Tcl's internal form is UTF-8 but for NUL, written C0 80, and a character outside
// the BMP, written as its two surrogates of three bytes each. Any other byte that is
// no UTF-8 came in unconverted (Tk hands an UTF8_STRING selection over as the other
// program sent it), and Tcl's encoder would read it as a Latin-1 letter ("\xFF" as
// "ÿ"). When `tcl` holds such bytes, writes it to `out` with each ill-formed subpart
// as one U+FFFD and returns true; otherwise returns false.
bool repair_tcl_form(std::string_view tcl, std::string& out) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(tcl.data());
  const size_t n = tcl.size();
  auto follows = [&](size_t at, uint8_t mask, uint8_t value) {
    return at < n && (bytes[at] & mask) == value;
  };
  bool repaired = false;
  size_t done = 0;
  for (size_t i = 0; i < n;) {
    if (bytes[i] < 0x80) {
      ++i;
    } else if (bytes[i] == 0xC0 && follows(i + 1, 0xFF, 0x80)) {
      i += 2;
    } else if (bytes[i] == 0xED && follows(i + 1, 0xE0, 0xA0) && follows(i + 2, 0xC0, 0x80)) {
      i += 3;
    } else {
      const auto window = static_cast<int32_t>(std::min<size_t>(n - i, 4));
      int32_t length = 0;
      UChar32 c;
      U8_NEXT(bytes + i, length, window, c);
      if (c < 0) {
        if (!repaired) out.clear();
        repaired = true;
        out.append(tcl.substr(done, i - done)).append(text::kReplacementCharacter);
        done = i + static_cast<size_t>(length);
      }
      i += static_cast<size_t>(length);
    }
  }
  if (repaired) out.append(tcl.substr(done));
  return repaired;
}

struct TimerRecord {
  Interp* owner;
  std::function<void()> fn;
  Tcl_TimerToken token;
};

// Pending timers per interpreter, so that deleting the interpreter cancels them.
std::unordered_map<Interp*, std::vector<TimerRecord*>>& pending_timers() {
  static std::unordered_map<Interp*, std::vector<TimerRecord*>> timers;
  return timers;
}

// Looks the record up without inserting anything: it allocates nothing.
void forget_timer(TimerRecord* rec) noexcept {
  auto found = pending_timers().find(rec->owner);
  if (found == pending_timers().end()) return;
  auto& list = found->second;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == rec) {
      list.erase(it);
      break;
    }
}

// The C callbacks below are called by Tcl: no exception may leave them. Each one
// catches at its boundary, allocation failures included.

void run_timer(ClientData data) noexcept {
  std::unique_ptr<TimerRecord> owned(static_cast<TimerRecord*>(data));
  forget_timer(owned.get());
  try {
    owned->fn();
  } catch (...) {
    // A timer has nobody to report to; the next event goes on.
  }
}

// Sets the command's error message; falls back to a fixed text when even the
// message cannot be made.
void set_error(Tcl_Interp* interp, const char* what) noexcept {
  try {
    const std::string msg = to_tcl_utf(what);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(msg.data(), static_cast<int>(msg.size())));
  } catch (...) {
    // The description itself could not be made (no memory): a fixed one stands in.
    Tcl_SetObjResult(interp, Tcl_NewStringObj("failure (no memory for its description)", -1));
  }
}

int run_command(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) noexcept {
  auto* fn = static_cast<Interp::Handler*>(data);
  try {
    std::vector<std::string> args;
    args.reserve(objc > 0 ? objc - 1 : 0);
    for (int i = 1; i < objc; ++i) {
      int len = 0;
      const char* s = Tcl_GetStringFromObj(objv[i], &len);
      args.push_back(from_tcl_utf(std::string_view(s, len)));
    }
    Interp::Handler keep = *fn;  // the command may replace or delete itself
    keep(args);
    return TCL_OK;
  } catch (const std::exception& e) {
    set_error(interp, e.what());
  } catch (...) {
    set_error(interp, "unknown failure");
  }
  return TCL_ERROR;
}

void delete_command(ClientData data) noexcept { delete static_cast<Interp::Handler*>(data); }

}  // namespace

std::string to_tcl_utf(std::string_view utf8) {
  // Tcl's own decoder would read each byte of an ill-formed sequence as a Latin-1
  // character ("\xFF" as "ÿ"), which a lookup would then send as that letter.
  std::string repaired;
  if (text::repair_utf8(utf8, repaired)) return convert(repaired, Tcl_ExternalToUtfDString);
  return convert(utf8, Tcl_ExternalToUtfDString);
}
std::string from_tcl_utf(std::string_view tcl) {
  std::string repaired;
  if (repair_tcl_form(tcl, repaired)) return convert(repaired, Tcl_UtfToExternalDString);
  return convert(tcl, Tcl_UtfToExternalDString);
}

Arg::Arg(std::string_view text) {
  std::string t = to_tcl_utf(text);
  obj_ = Tcl_NewStringObj(t.data(), static_cast<int>(t.size()));
  Tcl_IncrRefCount(obj_);
}

Arg::Arg(int value) : obj_(Tcl_NewIntObj(value)) { Tcl_IncrRefCount(obj_); }
Arg::Arg(long value) : obj_(Tcl_NewLongObj(value)) { Tcl_IncrRefCount(obj_); }
Arg::Arg(double value) : obj_(Tcl_NewDoubleObj(value)) { Tcl_IncrRefCount(obj_); }

Arg::Arg(std::initializer_list<Arg> list) {
  obj_ = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(obj_);
  for (const Arg& a : list) Tcl_ListObjAppendElement(nullptr, obj_, a.obj());
}

Arg Arg::list(const std::vector<std::string>& items) {
  Arg a;
  a.obj_ = Tcl_NewListObj(0, nullptr);
  Tcl_IncrRefCount(a.obj_);
  for (const std::string& item : items) Tcl_ListObjAppendElement(nullptr, a.obj_, Arg(item).obj());
  return a;
}

Arg::Arg(const Arg& other) : obj_(other.obj_) {
  if (obj_) Tcl_IncrRefCount(obj_);
}

Arg& Arg::operator=(const Arg& other) {
  if (other.obj_) Tcl_IncrRefCount(other.obj_);
  if (obj_) Tcl_DecrRefCount(obj_);
  obj_ = other.obj_;
  return *this;
}

Arg::~Arg() {
  if (obj_) Tcl_DecrRefCount(obj_);
}

std::unique_ptr<Interp> Interp::create(std::string_view app_name) {
  static std::once_flag once;
  std::call_once(once, [] { Tcl_FindExecutable(nullptr); });
  Tcl_Interp* interp = Tcl_CreateInterp();
  // Tk names the application (and its WM_CLASS) after argv0.
  Tcl_SetVar2Ex(interp, "argv0", nullptr, Arg(app_name).obj(), TCL_GLOBAL_ONLY);
  // Where scripts may come from: tk/script_library.h.
  const std::optional<std::filesystem::path> carried = files::tcl_library();
  const bool started =
      (!carried || name_carried_libraries(interp, *carried)) && Tcl_Init(interp) == TCL_OK &&
      (!carried || confine_script_search(interp, *carried)) && Tk_Init(interp) == TCL_OK;
  if (!started) {
    std::string why = Tcl_GetStringResult(interp);
    Tcl_DeleteInterp(interp);
    throw Error(why.empty() ? "the toolkit could not be started" : why);
  }
  return std::unique_ptr<Interp>(new Interp(interp));
}

Interp::Interp(Tcl_Interp* interp) : interp_(interp) { Tcl_Preserve(interp_); }

void Interp::cancel_timers() {
  auto it = pending_timers().find(this);
  if (it == pending_timers().end()) return;
  for (TimerRecord* rec : it->second) {
    Tcl_DeleteTimerHandler(rec->token);
    delete rec;
  }
  pending_timers().erase(it);
}

Interp::~Interp() {
  cancel_timers();
  release_fonts();
  if (!Tcl_InterpDeleted(interp_)) {
    if (Tk_MainWindow(interp_) != nullptr) try_call({"destroy", "."});
    Tcl_DeleteInterp(interp_);
  }
  Tcl_Release(interp_);
}

std::string Interp::result_text() {
  int len = 0;
  const char* s = Tcl_GetStringFromObj(Tcl_GetObjResult(interp_), &len);
  return from_tcl_utf(std::string_view(s, len));
}

std::string Interp::call(const std::vector<Arg>& words) {
  std::vector<Tcl_Obj*> objv;
  objv.reserve(words.size());
  for (const Arg& w : words) objv.push_back(w.obj());
  Tcl_Preserve(interp_);
  int rc = Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  std::string result = result_text();
  Tcl_Release(interp_);
  if (rc != TCL_OK) throw Error(result);
  return result;
}

bool Interp::try_call(const std::vector<Arg>& words) noexcept {
  try {
    call(words);
    return true;
  } catch (...) {
    // The caller asked for a step whose failure it ignores; it gets false.
    return false;
  }
}

std::vector<std::string> Interp::call_list(const std::vector<Arg>& words) {
  call(words);
  Tcl_Obj* result = Tcl_GetObjResult(interp_);
  Tcl_IncrRefCount(result);
  int n = 0;
  Tcl_Obj** items = nullptr;
  std::vector<std::string> out;
  if (Tcl_ListObjGetElements(interp_, result, &n, &items) == TCL_OK) {
    for (int i = 0; i < n; ++i) {
      int len = 0;
      const char* s = Tcl_GetStringFromObj(items[i], &len);
      out.push_back(from_tcl_utf(std::string_view(s, len)));
    }
  }
  Tcl_DecrRefCount(result);
  return out;
}

void Interp::define(const std::string& name, Handler fn) {
  Tcl_CreateObjCommand(interp_, name.c_str(), run_command, new Handler(std::move(fn)),
                       delete_command);
}

void Interp::after(int ms, std::function<void()> fn) {
  auto rec = std::make_unique<TimerRecord>(TimerRecord{this, std::move(fn), nullptr});
  pending_timers()[this].push_back(rec.get());
  rec->token = Tcl_CreateTimerHandler(ms, run_timer, rec.get());
  rec.release();  // owned by the timer until it runs or is cancelled
}

void Interp::set_var(const std::string& name, std::string_view value) {
  Arg v(value);
  if (Tcl_SetVar2Ex(interp_, name.c_str(), nullptr, v.obj(), TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG) ==
      nullptr)
    throw Error(result_text());
}

std::string Interp::get_var(const std::string& name) {
  Tcl_Obj* v = Tcl_GetVar2Ex(interp_, name.c_str(), nullptr, TCL_GLOBAL_ONLY);
  if (v == nullptr) return {};
  int len = 0;
  const char* s = Tcl_GetStringFromObj(v, &len);
  return from_tcl_utf(std::string_view(s, len));
}

bool Interp::do_one_event(bool wait) {
  return Tcl_DoOneEvent(wait ? TCL_ALL_EVENTS : (TCL_ALL_EVENTS | TCL_DONT_WAIT)) != 0;
}

void Interp::main_loop() { Tk_MainLoop(); }

void Interp::hold_font(const std::string& name) {
  Tk_Window main = Tk_MainWindow(interp_);
  if (main == nullptr) throw Error("no main window to hold a font for");
  Tk_Font font = Tk_GetFont(interp_, main, to_tcl_utf(name).c_str());
  if (font == nullptr) throw Error(result_text());
  if (held_fonts_.empty()) {
    // Tk drops its font cache with the main window, so the holds end just before,
    // whether the window is closed by the user or by this object's destructor.
    Tk_CreateEventHandler(
        main, StructureNotifyMask,
        [](ClientData data, XEvent* event) {
          if (event->type == DestroyNotify) static_cast<Interp*>(data)->release_fonts();
        },
        this);
  }
  held_fonts_.push_back(font);
}

void Interp::release_fonts() {
  for (void* font : held_fonts_) Tk_FreeFont(static_cast<Tk_Font>(font));
  held_fonts_.clear();
}

void Interp::flush_display() {
  if (Tk_Window main = Tk_MainWindow(interp_)) XFlush(Tk_Display(main));
}

bool Interp::exists(const std::string& path) {
  try {
    return call({"winfo", "exists", path}) == "1";
  } catch (const Error&) {
    return false;
  }
}

}  // namespace tk
