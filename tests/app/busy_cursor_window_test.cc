// The busy cursor through the real window, as the X server shows it: the pointer
// rests on the word field, and a second connection to the display reads the cursor
// the server draws (XFixes), also from the loopback server's thread while the
// window is blocked in its request. That the server already shows the watch then
// proves the window pushed it out before the request.

#include <mutex>
#include <thread>

#include "window_fixture.h"

// Xlib after the test headers: its macros (None, Bool, Status) clash with theirs.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#undef None
#undef Bool
#undef Status

namespace czt_test {
namespace {

using std::chrono::milliseconds;

// A themed watch may be animated, its image changing from moment to moment; with
// no theme to be found the X core cursors are drawn, which stand still. Set before
// main(), so before this process opens the display and Xcursor reads its path.
[[maybe_unused]] const bool kCoreCursors = (setenv("XCURSOR_PATH", "/nonexistent", 1), true);

// The cursor the X server draws now, as its image; any thread. (Cursor names are
// not reliable: a themed cursor may come without one.)
struct CursorImage {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
  bool operator==(const CursorImage&) const = default;
};

CursorImage shown_cursor() {
  CursorImage out;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return out;
  int event_base = 0, error_base = 0;
  if (XFixesQueryExtension(display, &event_base, &error_base)) {
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
      out.width = image->width;
      out.height = image->height;
      out.pixels.assign(image->pixels, image->pixels + image->width * image->height);
      XFree(image);
    }
  }
  XCloseDisplay(display);
  return out;
}

class BusyCursorWindowTest : public WindowTest {
 public:
  void SetUp() override {
    WindowTest::SetUp();
    rest_pointer_on_word_field();
  }

  // Builds the window anew for another site (a closed port, a short time limit).
  void rebuild(const std::string& base_url, long data_timeout_s) {
    rebuild_window(base_url, data_timeout_s);
    rest_pointer_on_word_field();
  }

  void rest_pointer_on_word_field() {
    const std::string e = app::Widgets::kEntry;
    tk->update();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int x =
        std::stoi(tk->call({"winfo", "rootx", e})) + std::stoi(tk->call({"winfo", "width", e})) / 2;
    int y = std::stoi(tk->call({"winfo", "rooty", e})) +
            std::stoi(tk->call({"winfo", "height", e})) / 2;
    XWarpPointer(display, 0L, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
    XCloseDisplay(display);
    pump(50);
    // The two cursors to tell apart, as this display draws them.
    tk->call({e, "configure", "-cursor", "watch"});
    tk->flush_display();
    pump(50);
    watch_ = shown_cursor();
    tk->call({e, "configure", "-cursor", "xterm"});
    tk->flush_display();
    pump(50);
    field_ = shown_cursor();
    ASSERT_FALSE(watch_.pixels.empty());
    ASSERT_NE(watch_, field_);
  }

  bool shows_watch() { return shown_cursor() == watch_; }
  bool shows_field_cursor() { return shown_cursor() == field_; }

  bool busy() { return tk->call({"tk", "busy", "status", app::Widgets::kRoot}) == "1"; }

  // A handler that notes the cursor shown while the window waits, then answers.
  Handler note_cursor_then(Reply reply) {
    return [this, reply](const ReceivedRequest&) {
      std::this_thread::sleep_for(milliseconds(300));
      std::lock_guard<std::mutex> lock(mu_);
      seen_.push_back(shown_cursor() == watch_ ? "watch" : "other");
      return reply;
    };
  }
  std::vector<std::string> seen() {
    std::lock_guard<std::mutex> lock(mu_);
    return seen_;
  }

 private:
  std::mutex mu_;
  std::vector<std::string> seen_;
  CursorImage watch_, field_;
};

TEST_F(BusyCursorWindowTest, WatchWhileTheServerDelaysThenTheFieldsOwnCursor) {
  server->set_default(note_cursor_then(
      Reply()
          .sleep(milliseconds(700))
          .send(response_bytes(200, "OK", {{"Content-Type", "text/html; charset=utf-8"}},
                               read_fixture("noun_zena.html")))));
  look_up("žena");

  EXPECT_EQ(seen(), std::vector<std::string>{"watch"});
  ASSERT_EQ(window->grid().cells().size(), 24u);  // the table came
  EXPECT_FALSE(busy());
  EXPECT_TRUE(shows_field_cursor());
  // Nothing but the cursor changed before the request: the word field kept its text.
  EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), "žena");
}

TEST_F(BusyCursorWindowTest, WatchDuringACandidatePickAndBackWhenItsTableIsShown) {
  server->set_default([this](const ReceivedRequest& req) {
    if (req.query == "slovo=jet") return html_page(read_fixture("homonyms_jet.html"));
    return note_cursor_then(html_page(read_fixture("entry_jet_ride.html")))(req);
  });
  look_up("jet");
  ASSERT_FALSE(candidate_buttons().empty());
  EXPECT_FALSE(busy());
  EXPECT_TRUE(shows_field_cursor());

  click(candidate_buttons().at(0));
  EXPECT_EQ(seen(), std::vector<std::string>{"watch"});
  EXPECT_FALSE(window->grid().cells().empty());
  EXPECT_FALSE(busy());
  EXPECT_TRUE(shows_field_cursor());
}

// Every way a lookup can end in a dialog: the cursor is back before the dialog
// shows (the dialog waits for the user, not for work) and stays back afterwards.
struct EndCase {
  const char* name;
  void (*install)(BusyCursorWindowTest*);
  const char* title;
};

class BusyCursorEndTest : public BusyCursorWindowTest,
                          public ::testing::WithParamInterface<EndCase> {
 public:
  std::unique_ptr<TlsServer> other_server;
};

TEST_P(BusyCursorEndTest, CursorIsBackForTheDialogAndAfterIt) {
  GetParam().install(this);
  look_up("pes");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, GetParam().title);
  EXPECT_FALSE(dialogs[0].busy_when_shown);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(shows_field_cursor());
}

// A port on the loopback that nothing listens on.
std::string closed_port_url() {
  auto probe = std::make_unique<TlsServer>();
  std::string url = probe->base_url();
  probe.reset();
  return url;
}

INSTANTIATE_TEST_SUITE_P(
    Each, BusyCursorEndTest,
    ::testing::Values(
        EndCase{"status_404",
                [](BusyCursorWindowTest* t) {
                  t->server->set_default(respond(404, "Not Found", {}, "<p>nic</p>"));
                },
                "エラー"},
        EndCase{"status_503",
                [](BusyCursorWindowTest* t) {
                  t->server->set_default(respond(503, "Service Unavailable", {}, "<p>busy</p>"));
                },
                "エラー"},
        EndCase{"connection_reset",
                [](BusyCursorWindowTest* t) { t->server->set_default(Reply().reset()); }, "エラー"},
        EndCase{"time_limit",
                [](BusyCursorWindowTest* t) {
                  t->server->set_default(Reply().sleep(milliseconds(30000)));
                  t->rebuild(t->server->base_url(), 1);
                },
                "エラー"},
        EndCase{"connection_refused",
                [](BusyCursorWindowTest* t) { t->rebuild(closed_port_url(), 5); }, "エラー"},
        EndCase{"untrusted_certificate",
                [](BusyCursorWindowTest* t) {
                  auto* self = static_cast<BusyCursorEndTest*>(t);
                  self->other_server = std::make_unique<TlsServer>(ServerCert::kSelfSigned);
                  t->rebuild(self->other_server->base_url(), 5);
                },
                "エラー"},
        EndCase{"redirect_loop",
                [](BusyCursorWindowTest* t) { t->server->set_default(redirect("/?slovo=pes")); },
                "エラー"},
        EndCase{"nothing_found",
                [](BusyCursorWindowTest* t) { t->serve(read_fixture("no_table.html")); },
                "検索結果"}),
    czt_test::CaseName());

TEST_F(BusyCursorWindowTest, AnEmptyWordSendsNothingAndNeverShowsTheWatch) {
  look_up("   ");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "入力エラー");
  EXPECT_FALSE(dialogs[0].busy_when_shown);
  EXPECT_EQ(server->request_count(), 0u);
  EXPECT_TRUE(shows_field_cursor());
}

}  // namespace
}  // namespace czt_test
