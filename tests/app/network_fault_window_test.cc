// Network faults through the real window: every broken answer ends in the error
// dialog with the failure's description and leaves the previous table, the lemma
// line and the word field as they were; an empty page is an empty page (nothing
// found); and the next lookup in the same window works.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "window_fixture.h"

namespace czt_test {
namespace {

using std::chrono::milliseconds;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// A loopback TCP server that speaks no TLS: it reads what the client sends first (its
// TLS hello), answers with fixed bytes, possibly none, and closes. A TLS client's
// handshake with it fails.
class PlainServer {
 public:
  explicit PlainServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("plain server: cannot listen on the loopback");
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~PlainServer() {
    ::shutdown(fd_, SHUT_RDWR);  // ends the blocking accept
    thread_.join();
    ::close(fd_);
  }
  std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  void serve() {
    for (;;) {
      const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      char hello[4096];
      (void)::recv(conn, hello, sizeof hello, 0);
      if (!answer_.empty()) (void)::send(conn, answer_.data(), answer_.size(), MSG_NOSIGNAL);
      ::shutdown(conn, SHUT_WR);
      ::close(conn);
    }
  }

  std::string answer_;
  int fd_ = -1;
  uint16_t port_ = 0;
  std::thread thread_;
};

class NetworkFaultWindowTest : public WindowTest {
 protected:
  // The same window, but giving up on a silent server after one second.
  NetworkFaultWindowTest() { data_timeout_s = 1; }

  // A working lookup first, so that the fault has a table to leave alone.
  void show_first_table() {
    serve(read_fixture("noun_zena.html"));
    look_up("žena");
    ASSERT_TRUE(dialogs.empty());
    ASSERT_EQ(window->grid().cells().size(), 24u);
    before_ = cell_texts();
  }

  // The one error dialog of the failed lookup, and nothing else changed but the word.
  void expect_error_and_nothing_changed(const std::vector<std::string>& says) {
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "エラー");
    EXPECT_EQ(dialogs[0].icon, "error");
    EXPECT_THAT(dialogs[0].message, StartsWith("取得に失敗しました: "));
    EXPECT_GT(dialogs[0].message.size(), std::string("取得に失敗しました: ").size());
    for (const auto& s : says) EXPECT_THAT(dialogs[0].message, HasSubstr(s));
    EXPECT_EQ(dialogs[0].cells_when_shown, 24u);
    EXPECT_EQ(cell_texts(), before_);
    EXPECT_EQ(lemma(), "原形（分綴）：že-na");
    EXPECT_EQ(window->original_query_word(), "pes");
    EXPECT_EQ(tk->call({app::Widgets::kEntry, "get"}), "pes");
  }

  // The same window then shows the next page.
  void expect_next_lookup_works() {
    serve(read_fixture("verb_nest.html"));
    dialogs.clear();
    look_up("nést");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(window->grid().cells().size(), 30u);
    EXPECT_EQ(lemma(), "原形（分綴）：nést");
  }

  std::vector<std::string> before_;

 public:
  // Faulty hosts that the site redirects to.
  std::unique_ptr<TlsServer> other_server;
  std::unique_ptr<PlainServer> plain_server;
};

const std::string kHeaders =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 100000\r\n\r\n";
const std::string kPart =
    "<html><body><table><tr><td>1. pád</td><td>pes</td></tr>" + std::string(5000, ' ');

struct FaultCase {
  const char* name;
  void (*install)(NetworkFaultWindowTest*);
  std::vector<std::string> says;  // parts of the error description
};

class FaultTest : public NetworkFaultWindowTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTest, ErrorDialogThenTheWindowKeepsWorking) {
  show_first_table();
  GetParam().install(this);
  dialogs.clear();
  const auto start = std::chrono::steady_clock::now();
  look_up("pes");
  // Every fault ends promptly: the slowest waits out the one-second data limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  expect_error_and_nothing_changed(GetParam().says);
  expect_next_lookup_works();
}

INSTANTIATE_TEST_SUITE_P(
    Each, FaultTest,
    ::testing::Values(
        FaultCase{"closed_before_headers",
                  [](NetworkFaultWindowTest* t) { t->server->set_default(Reply().close()); },
                  {"接続が途中で切れました"}},
        FaultCase{"closed_inside_headers",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(Reply().send("HTTP/1.1 200 OK\r\nContent-Ty").close());
                  },
                  {"接続が途中で切れました"}},
        FaultCase{"reset_mid_body",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(Reply().send(kHeaders + kPart).reset());
                  },
                  {"接続が途中で切れました"}},
        FaultCase{"stall_mid_body",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(
                        Reply().send(kHeaders + kPart).sleep(milliseconds(30000)));
                  },
                  {"時間切れです。", "詳細：サーバーから 1 秒間データが届きませんでした。"}},
        FaultCase{"content_length_longer_than_body",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(Reply().send(kHeaders + kPart).close());
                  },
                  {"接続が途中で切れました"}},
        FaultCase{"tls_peer_speaks_plain_http",
                  [](NetworkFaultWindowTest* t) {
                    t->plain_server = std::make_unique<PlainServer>(
                        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
                    t->server->set_default(redirect(t->plain_server->base_url() + "?slovo=pes"));
                  },
                  {"TLS接続に失敗しました"}},
        FaultCase{"tls_peer_closes_at_hello",
                  [](NetworkFaultWindowTest* t) {
                    t->plain_server = std::make_unique<PlainServer>("");
                    t->server->set_default(redirect(t->plain_server->base_url() + "?slovo=pes"));
                  },
                  {"TLS接続に失敗しました"}},
        FaultCase{"self_signed_certificate",
                  [](NetworkFaultWindowTest* t) {
                    t->other_server = std::make_unique<TlsServer>(ServerCert::kSelfSigned);
                    t->other_server->set_default(html_page(read_fixture("verb_nest.html")));
                    t->server->set_default(redirect(t->other_server->base_url() + "?slovo=pes"));
                  },
                  {"証明書を検証できません"}},
        FaultCase{"certificate_for_another_host",
                  [](NetworkFaultWindowTest* t) {
                    t->other_server = std::make_unique<TlsServer>(ServerCert::kWrongHost);
                    t->other_server->set_default(html_page(read_fixture("verb_nest.html")));
                    t->server->set_default(redirect(t->other_server->base_url() + "?slovo=pes"));
                  },
                  {"証明書を検証できません"}},
        FaultCase{
            "redirect_loop",
            [](NetworkFaultWindowTest* t) { t->server->set_default(redirect("/?slovo=pes")); },
            {"リダイレクトが多すぎます"}},
        FaultCase{"redirect_to_404",
                  [](NetworkFaultWindowTest* t) {
                    t->server->handle(
                        "/missing",
                        respond(404, "Not Found", {{"Content-Type", "text/html"}}, "<p>nic</p>"));
                    t->server->set_default(redirect("/missing?slovo=pes"));
                  },
                  {"404 Not Found", "/missing?slovo=pes"}},
        FaultCase{"server_error_with_5_mb_body",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(respond(503, "Service Unavailable",
                                                   {{"Content-Type", "text/html"}},
                                                   "<p>" + std::string(5 << 20, 'x') + "</p>"));
                  },
                  {"503 Service Unavailable", "?slovo=pes"}},
        FaultCase{"page_over_the_body_cap",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(html_page(std::string(reader::kMaxBodyBytes + 1, ' ')));
                  },
                  {"応答が大きすぎます。", "詳細：応答が 8 MB を超えました。"}},
        FaultCase{"gzip_bomb",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(respond(200, "OK", {{"Content-Encoding", "gzip"}},
                                                   gzip_bomb(size_t{1} << 30)));
                  },
                  {"応答が大きすぎます", "8 MB"}},
        FaultCase{"body_not_valid_gzip",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(
                        respond(200, "OK", {{"Content-Encoding", "gzip"}}, "<p>not gzip</p>"));
                  },
                  {"応答の圧縮データが壊れています"}},
        FaultCase{"client_error_with_1_mb_body",
                  [](NetworkFaultWindowTest* t) {
                    t->server->set_default(
                        respond(410, "Gone", {{"Content-Type", "text/html"}},
                                read_fixture("noun_zena.html") + std::string(1 << 20, ' ')));
                  },
                  {"410 Gone"}}),
    czt_test::CaseName());

struct EmptyCase {
  const char* name;
  Reply reply;
};

class EmptyPageTest : public NetworkFaultWindowTest,
                      public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyPageTest, EmptyBodyIsAPageWithNothingFound) {
  show_first_table();
  server->set_default(GetParam().reply);
  dialogs.clear();
  look_up("pes");

  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "検索結果");
  EXPECT_EQ(dialogs[0].message, "変化表が見つかりませんでした。");
  EXPECT_EQ(dialogs[0].icon, "info");
  EXPECT_EQ(dialogs[0].cells_when_shown, 24u);
  EXPECT_TRUE(window->grid().cells().empty());
  EXPECT_EQ(lemma(), "");
  expect_next_lookup_works();
}

INSTANTIATE_TEST_SUITE_P(
    Each, EmptyPageTest,
    ::testing::Values(
        EmptyCase{"content_length_0", html_page("")},
        EmptyCase{
            "no_length_closed_at_once",
            Reply()
                .send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n")
                .close()},
        EmptyCase{"no_content_at_all", respond(204, "No Content")},
        EmptyCase{"only_white_space", html_page(" \r\n\t ")}),
    czt_test::CaseName());

TEST_F(NetworkFaultWindowTest, FaultDuringAPickKeepsTheWindowWorking) {
  // The candidate pick takes the same path: its failure shows the error dialog, the
  // block is removed, and the window goes on.
  server->set_default([](const ReceivedRequest& req) {
    if (req.query.starts_with("slovo=")) return html_page(read_fixture("homonyms_jet.html"));
    return Reply().send(kHeaders + kPart).reset();
  });
  look_up("jet");
  ASSERT_FALSE(candidate_buttons().empty());
  click(candidate_buttons().front());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_THAT(dialogs[0].message, StartsWith("取得に失敗しました: 接続が途中で切れました"));
  EXPECT_FALSE(homonyms_shown());
  expect_next_lookup_works();
}

// What the toolkit holds for the window: widgets, commands, timers, fonts and images.
struct ToolkitHoldings {
  size_t widgets = 0, commands = 0, timers = 0, fonts = 0, images = 0;
  bool operator==(const ToolkitHoldings&) const = default;
};

void PrintTo(const ToolkitHoldings& h, std::ostream* os) {
  *os << "{widgets " << h.widgets << ", commands " << h.commands << ", timers " << h.timers
      << ", fonts " << h.fonts << ", images " << h.images << "}";
}

TEST_F(NetworkFaultWindowTest, RepeatedLookupsOfEveryOutcomeLeaveNothingBehind) {
  server->set_default([](const ReceivedRequest& req) {
    if (req.query == "slovo=%C5%BEena") return html_page(read_fixture("noun_zena.html"));
    if (req.query == "slovo=jet") return html_page(read_fixture("homonyms_jet.html"));
    if (req.query.starts_with("id=")) return html_page(read_fixture("entry_jet_plane.html"));
    if (req.query == "slovo=xyz") return html_page(read_fixture("no_table.html"));
    return Reply().send(kHeaders + kPart).reset();
  });
  auto holdings = [&] {
    ToolkitHoldings h;
    std::vector<std::string> queue{"."};
    while (!queue.empty()) {
      std::string w = queue.back();
      queue.pop_back();
      ++h.widgets;
      for (auto& child : tk->call_list({"winfo", "children", w})) queue.push_back(child);
    }
    h.commands = tk->call_list({"info", "commands"}).size();
    h.timers = tk->call_list({"after", "info"}).size();
    h.fonts = tk->call_list({"font", "names"}).size();
    h.images = tk->call_list({"image", "names"}).size();
    return h;
  };
  auto cycle = [&] {
    look_up("žena");                   // a table
    look_up("jet");                    // candidates
    click(candidate_buttons().at(1));  // a pick
    look_up("jet");
    look_up("xyz");  // nothing found
    look_up("pes");  // a broken answer
    look_up("jet");  // candidates left standing
  };
  cycle();
  const ToolkitHoldings after_one = holdings();
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(holdings(), after_one);
  EXPECT_EQ(dialogs.size(), 11u * 2);  // nothing found and the error, once a cycle
}

}  // namespace
}  // namespace czt_test
