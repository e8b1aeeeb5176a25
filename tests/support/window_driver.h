// A fixture that builds the real main window for a site and drives it the way a
// user does: text typed into the word field, key presses and clicks through the
// toolkit's event generation, and message boxes read and dismissed by a timer (they
// are modal and run their own event loop). The site is the caller's: the loopback
// server of WindowTest (window_fixture.h), or one started beside the test. The
// site is trusted through the test CA.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "event_loop.h"
#include "test_helpers.h"
#include "text/utf8.h"
#include "tk/interp.h"

namespace czt_test {

struct SeenDialog {
  std::string title;
  // What the dialog says: the box's lines joined again, with a space where a line
  // broke between two words of Latin letters (the space the break took; none after
  // a URL's "/", "?", "&" or "="), so that it reads the same at any width. The
  // text's own line breaks are joined too.
  std::string message;
  std::string shown;            // the box's text as it stands, in its lines
  std::string icon;             // "error", "warning" or "info"
  size_t cells_when_shown = 0;  // grid cells on screen behind the dialog
  bool homonyms_when_shown = false;
  bool busy_when_shown = false;         // the busy cursor still held over the window
  bool suggestions_when_shown = false;  // the "もしかして：" block
  // How the box lays the message out: its font, the width at which it wraps and
  // the height the message asks for.
  std::string message_font;
  int wrap_length = 0;
  int message_height = 0;
};

class WindowDriver : public ::testing::Test {
 public:
  // Builds the window for the site at `base_url` and starts answering its dialogs.
  void open_window(const std::string& base_url) {
    tk = &shared_interp();
    window = std::make_unique<app::MainWindow>(*tk, site_at(base_url, data_timeout_s),
                                               files::dictionary_folder(), meaning_folder);
    tk->update();
    watch_for_dialogs();
  }

  // The pointer rests on `widget` until its tooltip shows. A crossing event of the
  // X server's own pointer may cancel the wait once, so the rest is tried again.
  bool hover(const std::string& widget) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      tk->call({"event", "generate", widget, "<Enter>", "-x", 5, "-y", 5});
      if (pump_while_not(
              *tk, [this] { return window->tooltip().showing(); }, std::chrono::milliseconds(2000)))
        return true;
    }
    return false;
  }

  // How long the window's requests wait for data; a suite sets it in its constructor.
  long data_timeout_s = 5;
  // Where the window's meaning dictionaries are: none, unless a suite gives its own
  // (in its constructor), so that what the other suites check does not depend on
  // the installed dictionaries.
  std::filesystem::path meaning_folder = CZT_TEST_DATA_DIR "/empty_dictionary";

  // The site at `base_url`, trusted through the test CA, waiting `data_timeout_s`
  // for data.
  static reader::Site site_at(const std::string& base_url, long data_timeout_s) {
    reader::Site site;
    site.base_url = base_url;
    site.options.ca_file = test_ca_file();
    site.options.data_timeout_s = data_timeout_s;
    return site;
  }

  // The window built anew (the old one and its widgets gone) for the site at
  // `base_url`, with the spelling dictionary from `dictionary_folder`.
  void rebuild_window(const std::string& base_url, long data_timeout_s = 5,
                      const std::filesystem::path& dictionary_folder = files::dictionary_folder()) {
    window.reset();
    destroy_widgets();
    window = std::make_unique<app::MainWindow>(*tk, site_at(base_url, data_timeout_s),
                                               dictionary_folder, meaning_folder);
    tk->update();
  }

  // Tk keeps display-wide state (focus among it) that outlives an interpreter, so
  // the tests of one process share one interpreter and get a fresh window each.
  void TearDown() override {
    // The fonts belong to the interpreter too: a test that zoomed or resized them
    // leaves them at the size the next window starts with.
    if (window) window->zoom().zoom(view::Zoom::kReset);
    window.reset();
    tk->cancel_timers();
    destroy_widgets();
    tk->update();
  }

  void destroy_widgets() {
    for (const auto& child : tk->call_list({"winfo", "children", "."}))
      tk->try_call({"destroy", child});
  }

  static tk::Interp& shared_interp() {
    static std::unique_ptr<tk::Interp> interp = tk::Interp::create("czt-test");
    return *interp;
  }

  void type_word(const std::string& text) {
    tk->call({app::Widgets::kEntry, "delete", 0, "end"});
    tk->call({app::Widgets::kEntry, "insert", 0, text});
  }

  // A key press as the window system would deliver it to the focused widget.
  void press_key(std::string widget, const std::string& key) { press_with(widget, "", key); }

  // A key with `modifiers` held ("Alt", "Control-Shift"; "" for none) to the focused
  // `widget`, pressed and released. The name is a copy: the key may replace the
  // registry it came from (a lookup replaces the table's cells).
  void press_with(std::string widget, const std::string& modifiers, const std::string& key) {
    const std::string held = modifiers.empty() ? "" : modifiers + "-";
    tk->call({"focus", "-force", widget});
    tk->update();
    tk->call({"event", "generate", widget, "<" + held + "KeyPress-" + key + ">"});
    if (tk->exists(widget))
      tk->call({"event", "generate", widget, "<" + held + "KeyRelease-" + key + ">"});
    tk->update();
  }

  // Types a word and presses Return in the word field.
  void look_up(const std::string& word) {
    type_word(word);
    press_key(app::Widgets::kEntry, "Return");
  }

  // A left click in the middle of a widget (press and release).
  void click(std::string widget) {
    tk->update();
    int w = std::stoi(tk->call({"winfo", "width", widget}));
    int h = std::stoi(tk->call({"winfo", "height", widget}));
    tk->call({"event", "generate", widget, "<Enter>", "-x", w / 2, "-y", h / 2});
    tk->call({"event", "generate", widget, "<ButtonPress-1>", "-x", w / 2, "-y", h / 2});
    tk->call({"event", "generate", widget, "<ButtonRelease-1>", "-x", w / 2, "-y", h / 2});
    tk->update();
  }

  // Runs the event loop for about `ms` milliseconds.
  void pump(int ms) { pump_until(*tk, Clock::now() + std::chrono::milliseconds(ms)); }

  std::string cell_text(const std::string& cell) {
    return tk->call({cell, "get", "1.0", "end-1c"});
  }
  std::vector<std::string> cell_texts() {
    std::vector<std::string> out;
    for (const auto& c : window->grid().cells()) out.push_back(cell_text(c));
    return out;
  }
  std::vector<std::string> tag_ranges(const std::string& cell, const std::string& tag) {
    return tk->call_list({cell, "tag", "ranges", tag});
  }
  std::string lemma() { return tk->get_var(app::kLemmaVar); }
  std::string status() { return tk->get_var(app::kStatusVar); }
  // Puts a known text on the clipboard (owned by this window).
  void preset_clipboard(const std::string& text) {
    tk->call({"clipboard", "clear"});
    tk->call({"clipboard", "append", "--", text});
  }
  bool homonyms_shown() {
    return tk->call({"winfo", "manager", app::Widgets::kHomonymFrame}) == "pack";
  }
  bool suggestions_shown() {
    return tk->call({"winfo", "manager", app::Widgets::kSuggestionFrame}) == "pack";
  }
  // The buttons of the button block in `frame` (the candidates' or the words
  // meant), in order, and their labels.
  std::vector<std::string> block_buttons(const std::string& frame) {
    const std::string row = frame + ".row";
    if (!tk->exists(row)) return {};
    return tk->call_list({"winfo", "children", row});
  }
  std::vector<std::string> block_labels(const std::string& frame) {
    std::vector<std::string> out;
    for (const auto& b : block_buttons(frame)) out.push_back(tk->call({b, "cget", "-text"}));
    return out;
  }
  std::vector<std::string> candidate_buttons() {
    return block_buttons(app::Widgets::kHomonymFrame);
  }

  // A dialog's lines as one text (SeenDialog::message).
  static std::string joined_lines(const std::string& shown) {
    const std::u32string chars = text::to_utf32(shown);
    auto latin = [](char32_t c) { return c > U' ' && c < 0x1100; };
    std::u32string out;
    for (size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] != U'\n') {
        out += chars[i];
      } else if (i > 0 && i + 1 < chars.size() && latin(chars[i - 1]) && latin(chars[i + 1]) &&
                 std::u32string_view(U"/?&=").find(chars[i - 1]) == std::u32string_view::npos) {
        out += U' ';
      }
    }
    return text::to_utf8(out);
  }

  tk::Interp* tk = nullptr;
  std::unique_ptr<app::MainWindow> window;
  std::vector<SeenDialog> dialogs;

 private:
  // Polls for the standard message box, records it and presses its OK button.
  void watch_for_dialogs() {
    tk->after(15, [this] {
      const char* box = ".__tk__messagebox";
      if (tk->exists(box) && tk->call({"winfo", "ismapped", box}) == "1") {
        SeenDialog d;
        d.title = tk->call({"wm", "title", box});
        d.shown = tk->call({std::string(box) + ".msg", "cget", "-text"});
        d.message = joined_lines(d.shown);
        d.icon = tk->call({"set", "::tk::PrivMsgBox(-icon)"});
        d.cells_when_shown = window ? window->grid().cells().size() : 0;
        d.homonyms_when_shown = window && homonyms_shown();
        d.busy_when_shown = tk->call({"tk", "busy", "status", "."}) == "1";
        d.suggestions_when_shown = window && suggestions_shown();
        const std::string message = std::string(box) + ".msg";
        d.message_font = tk->call({message, "cget", "-font"});
        d.wrap_length = std::stoi(
            tk->call({"winfo", "pixels", box, tk->call({message, "cget", "-wraplength"})}));
        d.message_height = std::stoi(tk->call({"winfo", "reqheight", message}));
        dialogs.push_back(d);
        tk->call({std::string(box) + ".ok", "invoke"});
      }
      watch_for_dialogs();
    });
  }
};

}  // namespace czt_test
