// The connection warmed before a lookup, through the real window: each sign of a
// coming lookup opens one connection in the background (one HEAD request, nothing
// else), the lookup's request then goes out on it, and the window never waits for a
// warm-up. No warm-up while a connection is kept or more often than every 5 s; a
// failed warm-up or a warmed connection that the server drops is silent.
#include <atomic>
#include <thread>

#include "nginx_site.h"
#include "settled_window.h"
#include "window_fixture.h"

namespace czt_test {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

const char kPage[] =
    "<table><tr><th>pád</th><th>jednotné číslo</th><th>množné číslo</th></tr>"
    "<tr><td>1. pád</td><td>hrad</td><td>hrady</td></tr>"
    "<tr><td>2. pád</td><td>hradu</td><td>hradů</td></tr>"
    "<tr><td>3. pád</td><td>hradu</td><td>hradům</td></tr></table>";

class WarmUpWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    move_pointer_away(shared_interp());
    WindowTest::SetUp();
    serve(kPage);
    settle_window(*this, server->base_url());
  }

  void type_key(const std::string& key) {
    tk->call({"event", "generate", app::Widgets::kEntry, "<KeyPress-" + key + ">"});
    tk->call({"event", "generate", app::Widgets::kEntry, "<KeyRelease-" + key + ">"});
  }

  // Runs the event loop until the warm-up has ended (its HEAD answered or failed).
  bool warm_up_ends() {
    return pump_while_not(
        *tk, [this] { return !window->site_reader().warming_up(); }, milliseconds(5000));
  }
  size_t heads() { return server->head_requests().size(); }
};

// Each sign, as the window system delivers it.
struct SignCase {
  const char* name;
  void (*give)(WindowTest&);
};
void PrintTo(const SignCase& c, std::ostream* os) { *os << c.name; }

class SignTest : public WarmUpWindowTest, public ::testing::WithParamInterface<SignCase> {};

TEST_P(SignTest, OpensOneConnectionThatTheLookupUses) {
  GetParam().give(*this);
  ASSERT_TRUE(warm_up_ends());
  ASSERT_EQ(heads(), 1u);
  EXPECT_EQ(server->head_requests()[0].target, "/");
  EXPECT_EQ(server->request_count(), 0u);  // no page before Return
  EXPECT_EQ(server->connection_count(), 1u);
  // Nothing is left to wake the window while nobody types.
  EXPECT_EQ(window->warm_up().sources().watched_count(), 0u);
  EXPECT_FALSE(window->warm_up().sources().timer_pending());

  look_up("hrad");
  EXPECT_EQ(cell_texts().at(4), "hrad");
  EXPECT_THAT(server->request_targets(), ElementsAre("/?slovo=hrad"));
  EXPECT_EQ(server->connection_count(), 1u);
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Signs, SignTest,
    ::testing::Values(
        SignCase{"PointerEntersTheWindow",
                 [](WindowTest& t) {
                   t.tk->call({"event", "generate", app::Widgets::kRoot, "<Enter>"});
                 }},
        SignCase{"WordFieldGetsTheFocus",
                 [](WindowTest& t) {
                   t.tk->call({"focus", "-force", app::Widgets::kFetchButton});
                   t.tk->update();
                   t.tk->call({"focus", "-force", app::Widgets::kEntry});
                   t.tk->update();
                 }},
        SignCase{"KeyTyped",
                 [](WindowTest& t) {
                   t.tk->call({"event", "generate", app::Widgets::kEntry, "<KeyPress-h>"});
                 }},
        SignCase{"TextPasted",
                 [](WindowTest& t) {
                   t.tk->call({"event", "generate", app::Widgets::kEntry, "<<Paste>>"});
                 }},
        SignCase{"ClipboardWatchTakesAWord",
                 [](WindowTest& t) {
                   t.tk->call({"clipboard", "clear"});
                   t.tk->call({"clipboard", "append", "hrad"});
                   t.window->clipboard_watch().toggle_clipboard();
                   t.window->clipboard_watch().toggle_clipboard();
                 }}),
    czt_test::CaseName());

TEST_F(WarmUpWindowTest, NoneWhileAConnectionIsKept) {
  look_up("hrad");
  ASSERT_TRUE(warm_up_ends());
  const size_t heads_after_lookup = heads();
  for (int i = 0; i < 3; ++i) {
    type_key("a");
    pump(100);
  }
  EXPECT_EQ(heads(), heads_after_lookup);
  EXPECT_EQ(server->connection_count(), 1u);
}

TEST_F(WarmUpWindowTest, AtMostOneEveryFiveSeconds) {
  server->set_head_reply(respond(200, "OK").close());  // each warmed connection is dropped at once
  for (int i = 0; i < 5; ++i) {
    type_key("a");
    ASSERT_TRUE(warm_up_ends());
    pump(200);
  }
  EXPECT_EQ(heads(), 1u);
}

// The window handles its events while the server has not answered the warm-up.
TEST_F(WarmUpWindowTest, WindowNeverWaitsForAWarmUp) {
  server->set_head_reply(Reply().sleep(milliseconds(3000)).send(response_bytes(200, "OK", {}, "")));
  const auto start = Clock::now();
  type_key("a");
  pump_while_not(
      *tk, [this] { return heads() == 1; }, milliseconds(2000));
  type_key("b");
  tk->update();
  EXPECT_EQ(heads(), 1u);
  EXPECT_TRUE(window->site_reader().warming_up());
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
}

// Return while the warm-up's answer is a second late on a loopback link, far beyond
// its round trip: the lookup does not wait for it, and shows its table from a
// connection of its own without a word to the user.
TEST_F(WarmUpWindowTest, ReturnDuringALateWarmUpConnectsItself) {
  server->set_head_reply(Reply().sleep(milliseconds(1000)).send(response_bytes(200, "OK", {}, "")));
  type_key("a");
  pump_while_not(
      *tk, [this] { return heads() == 1; }, milliseconds(2000));
  ASSERT_TRUE(window->site_reader().warming_up());
  const auto start = Clock::now();
  look_up("hrad");
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.9);
  EXPECT_EQ(cell_texts().at(4), "hrad");
  EXPECT_EQ(server->connection_count(), 2u);
  EXPECT_FALSE(window->site_reader().warming_up());
  EXPECT_TRUE(dialogs.empty());
}

// Warm-ups that fail or whose connection the server drops change nothing the user sees.
struct DroppedCase {
  const char* name;
  Reply head_reply;
};
void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class DroppedWarmUpTest : public WarmUpWindowTest,
                          public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DroppedWarmUpTest, LookupConnectsAgainSilently) {
  server->set_head_reply(GetParam().head_reply);
  type_key("a");
  ASSERT_TRUE(warm_up_ends());
  ASSERT_EQ(heads(), 1u);
  pump(200);
  look_up("hrad");
  EXPECT_EQ(cell_texts().at(4), "hrad");
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(server->connection_count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedWarmUpTest,
    ::testing::Values(DroppedCase{"ClosedAfterTheAnswer", respond(200, "OK").close()},
                      DroppedCase{"ResetUnanswered", Reply().reset()},
                      DroppedCase{"AnsweredWithAnError", respond(503, "Busy").close()}),
    czt_test::CaseName());

}  // namespace
}  // namespace czt_test

namespace czt_test {
namespace {

// The same window against nginx, a real server, offering HTTP/2 or only HTTP/1.1.
struct NginxMode {
  const char* name;
  NginxProtocols protocols;
  const char* logged_protocol;
};

class NginxWarmUpWindowTest : public WindowDriver, public ::testing::WithParamInterface<NginxMode> {
 protected:
  void SetUp() override {
    if (!nginx_available()) GTEST_SKIP() << "nginx is not installed";
    unset_proxy_environment();
  }
  void TearDown() override {
    if (tk) WindowDriver::TearDown();
    site.reset();
  }
  // nginx serving the page of "hrad", its HEAD answers `head_delay` late; the
  // window settled for it.
  void start(milliseconds head_delay) {
    NginxConfig config;
    config.protocols = GetParam().protocols;
    config.pages = {{"slovo=hrad", kPage}};
    config.head_delay = head_delay;
    site = std::make_unique<NginxSite>(config);
    move_pointer_away(shared_interp());
    open_window(site->base_url());
    settle_window(*this, site->base_url());
  }
  void sign() { tk->call({"event", "generate", app::Widgets::kEntry, "<KeyPress-h>"}); }

  std::unique_ptr<NginxSite> site;
};

TEST_P(NginxWarmUpWindowTest, SignOpensTheConnectionThatLookupsUse) {
  start(milliseconds(0));
  sign();
  ASSERT_TRUE(pump_while_not(
      *tk, [this] { return !window->site_reader().warming_up(); }, milliseconds(5000)));
  ASSERT_TRUE(site->wait_for_requests(1));
  for (int i = 0; i < 3; ++i) {
    look_up("hrad");
    EXPECT_EQ(cell_texts().at(4), "hrad");
  }
  ASSERT_TRUE(site->wait_for_requests(4));
  const std::vector<LoggedRequest> logged = site->requests();
  EXPECT_EQ(logged.at(0).method, "HEAD");
  EXPECT_EQ(logged.at(0).protocol, GetParam().logged_protocol);
  EXPECT_THAT(site->targets(), ElementsAre("/?slovo=hrad", "/?slovo=hrad", "/?slovo=hrad"));
  EXPECT_EQ(site->connection_count(), 1u);
  EXPECT_TRUE(dialogs.empty());
}

// Return while the HEAD's answer is 2 s away: under HTTP/2 the table comes at once
// over the warming connection; under HTTP/1.1, where the lookup would queue behind
// the HEAD, the overdue warm-up is dropped and the table comes at once over a
// connection of its own.
TEST_P(NginxWarmUpWindowTest, ReturnDuringASlowHeadGetsItsTableAtOnce) {
  start(milliseconds(2000));
  sign();
  pump(500);
  ASSERT_TRUE(window->site_reader().warming_up());
  const auto start_time = Clock::now();
  look_up("hrad");
  const double took = std::chrono::duration<double>(Clock::now() - start_time).count();
  EXPECT_EQ(cell_texts().at(4), "hrad");
  EXPECT_LT(took, 1.2);
  ASSERT_TRUE(site->wait_for_requests(2));
  EXPECT_EQ(site->connection_count(),
            std::string(GetParam().logged_protocol) == "HTTP/2.0" ? 1u : 2u);
  EXPECT_FALSE(window->site_reader().warming_up());
  EXPECT_EQ(window->warm_up().sources().watched_count(), 0u);
  EXPECT_TRUE(dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NginxWarmUpWindowTest,
    ::testing::Values(NginxMode{"Http2", NginxProtocols::kHttp2Offered, "HTTP/2.0"},
                      NginxMode{"Http1", NginxProtocols::kHttp1Only, "HTTP/1.1"}),
    czt_test::CaseName());

}  // namespace
}  // namespace czt_test
