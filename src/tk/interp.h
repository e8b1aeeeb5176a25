// The one embedded Tcl/Tk interpreter and a thin, injection-safe API over it.
//
// Every call is a list of words built as Tcl_Obj values and run with
// Tcl_EvalObjv: a word is never parsed as script, so text from a web page
// ("[exec ...]", "$x", "}{") can only ever be displayed. Commands registered from
// C++ carry their bound arguments in the closure; their names are chosen by the
// program, never by data.
//
// Text crosses the bridge as UTF-8 and is converted to and from Tcl's internal
// form, so U+0000 and characters outside the BMP survive; each ill-formed sequence
// arrives as one U+FFFD, either way (a Tcl string may hold bytes that Tk took
// from another program unconverted, such as a pasted UTF8_STRING).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct Tcl_Interp;
struct Tcl_Obj;

namespace tk {

// A toolkit call that failed; what() is the interpreter's error message.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One word of a call: a text, a number or a list of words.
class Arg {
 public:
  Arg(std::string_view text);
  Arg(const char* text) : Arg(std::string_view(text)) {}
  Arg(const std::string& text) : Arg(std::string_view(text)) {}
  Arg(int value);
  Arg(long value);
  Arg(double value);
  Arg(std::initializer_list<Arg> list);
  static Arg list(const std::vector<std::string>& items);
  Arg(const Arg& other);
  Arg& operator=(const Arg& other);
  ~Arg();
  Tcl_Obj* obj() const { return obj_; }

 private:
  Arg() = default;
  Tcl_Obj* obj_ = nullptr;
};

class Interp {
 public:
  using Handler = std::function<void(const std::vector<std::string>& args)>;

  // Creates the interpreter and loads Tk (opens the display). `app_name` becomes
  // the main window's WM_CLASS name. Where the program carries its own script
  // library (files::tcl_library), Tcl and Tk load scripts, packages and modules from
  // the program's lib folder only (the rule: tk/script_library.h). Throws Error.
  static std::unique_ptr<Interp> create(std::string_view app_name);
  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  // Runs one command given as words; returns its result. Throws Error.
  std::string call(const std::vector<Arg>& words);
  std::string call(std::initializer_list<Arg> words) { return call(std::vector<Arg>(words)); }
  // As call(), but a failure is swallowed; returns whether the call succeeded.
  bool try_call(const std::vector<Arg>& words) noexcept;
  // Runs one command and returns its result split as a Tcl list.
  std::vector<std::string> call_list(const std::vector<Arg>& words);

  // Registers (or replaces) the command `name`; its arguments reach `fn` as UTF-8.
  // An exception thrown by fn becomes the command's error.
  void define(const std::string& name, Handler fn);

  // A one-shot timer on the event loop, as `after ms`. Exceptions are swallowed.
  void after(int ms, std::function<void()> fn);
  // Cancels every timer set with after() that has not run yet.
  void cancel_timers();

  void set_var(const std::string& name, std::string_view value);
  std::string get_var(const std::string& name);

  void update_idletasks() { call({"update", "idletasks"}); }
  void update() { call({"update"}); }
  // Processes one event; returns false when none was pending (and wait was false).
  bool do_one_event(bool wait);
  // Runs the event loop until the main window is destroyed.
  void main_loop();
  bool exists(const std::string& path);

  // Sends the requests Tk has buffered for the display to the window server, without
  // processing any event: what was just configured (a cursor) shows at once, and no
  // handler runs.
  void flush_display();

  // One value of the X server's resource database (the RESOURCE_MANAGER property of
  // the screen's root window, as xrdb and desktops set it), e.g. name "Xft.dpi",
  // class "Xft.Dpi". The property is read afresh on each call, so a value set after
  // the display was opened is seen; matching follows the X resource rules (`*dpi`
  // answers for Xft.dpi too). Nothing when the database or the value is missing, and
  // always nothing where the toolkit does not run on an X server. (x_resources*.cc)
  std::optional<std::string> x_resource(std::string_view name, std::string_view class_name);

  // Keeps the named font resolved for the interpreter's life. Tk frees a font's
  // resources once no widget uses it, and the next widget that names it pays for a
  // new fontconfig match (milliseconds); a font whose widgets are all rebuilt often
  // stays resolved this way. Throws Error when the font cannot be had.
  void hold_font(const std::string& name);

 private:
  explicit Interp(Tcl_Interp* interp);
  std::string result_text();
  Tcl_Interp* interp_;
  void release_fonts();
  std::vector<void*> held_fonts_;  // Tk_Font handles, freed before the main window goes
};

// Converts between UTF-8 and Tcl's internal string form.
std::string to_tcl_utf(std::string_view utf8);
std::string from_tcl_utf(std::string_view tcl);

}  // namespace tk
