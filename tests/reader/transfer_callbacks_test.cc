#include "reader/transfer_callbacks.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <string>
#include <vector>

#include "reader/http_options.h"

namespace reader {
namespace {

using Clock = Transfer::Clock;

// One transfer with its kept connection, as the client hands them to the callbacks.
class TransferCallbacks : public ::testing::Test {
 protected:
  TransferCallbacks() { t_.kept = &kept_; }

  // Feeds one header line; returns whether the transfer goes on.
  bool header(std::string line) {
    return on_header(line.data(), 1, line.size(), &t_) == line.size();
  }
  bool body(size_t bytes) {
    std::string data(bytes, 'b');
    return on_body(data.data(), 1, data.size(), &t_) == data.size();
  }

  KeptConnection kept_;
  Transfer t_;
};

TEST_F(TransferCallbacks, StatusLineGivesCodeReasonAndProtocol) {
  struct Case {
    const char* line;
    long status;
    const char* reason;
    bool http2;
  };
  for (const Case& c : {
           Case{"HTTP/1.1 404 Not Found\r\n", 404, "Not Found", false},
           Case{"HTTP/1.1 200 OK\n", 200, "OK", false},
           Case{"HTTP/2 503 \r\n", 503, "", true},
           Case{"HTTP/2 200\r\n", 200, "", true},
           Case{"HTTP/1.0 500 Internal  Server\tError \r\n", 500, "Internal  Server Error", false},
           // Server text in any encoding reaches a detail as ASCII on one line.
           Case{"HTTP/1.1 418 I\xE2\x80\xA8m \xC4\x8D"
                "ajn\xC3\xADk\r\n",
                418, "I m ??ajn??k", false},
           Case{"HTTP/1.1 abc Odd\r\n", 0, "Odd", false},
       }) {
    Transfer t;
    t.kept = &kept_;
    std::string line = c.line;
    EXPECT_EQ(on_header(line.data(), 1, line.size(), &t), line.size()) << c.line;
    EXPECT_TRUE(t.status_line_seen) << c.line;
    EXPECT_EQ(t.latest_status, c.status) << c.line;
    EXPECT_EQ(t.reason, c.reason) << c.line;
    EXPECT_EQ(t.http2, c.http2) << c.line;
  }
}

TEST_F(TransferCallbacks, ReasonPhraseIsCapped) {
  ASSERT_TRUE(header("HTTP/1.1 400 " + std::string(5000, 'r') + "\r\n"));
  EXPECT_EQ(t_.reason.size(), kMaxReasonChars);
}

TEST_F(TransferCallbacks, EachResponseStartsAfresh) {
  ASSERT_TRUE(header("HTTP/1.1 301 Moved\r\n"));
  ASSERT_TRUE(header("Transfer-Encoding: chunked\r\n"));
  ASSERT_TRUE(header("\r\n"));
  EXPECT_TRUE(t_.chunked);
  EXPECT_TRUE(t_.headers_complete);
  ASSERT_TRUE(header("HTTP/1.1 200\r\n"));
  EXPECT_FALSE(t_.chunked);
  EXPECT_FALSE(t_.headers_complete);
  EXPECT_EQ(t_.reason, "");  // the final response's, not the redirect's
  ASSERT_TRUE(header("Content-Length: 5\r\n"));
  EXPECT_FALSE(t_.headers_complete);  // closed inside the headers, if it ends here
}

TEST_F(TransferCallbacks, AHandfulOfInterimAnswersIsReadOneMoreEndsTheTransfer) {
  for (int i = 0; i < kMaxInterimAnswers; ++i) {
    ASSERT_TRUE(header("HTTP/1.1 100 Continue\r\n")) << i;
    ASSERT_TRUE(header("\r\n"));
  }
  EXPECT_FALSE(t_.too_many_interim);
  EXPECT_FALSE(header("HTTP/1.1 103 Early Hints\r\n"));
  EXPECT_TRUE(t_.too_many_interim);
}

TEST(ChunkedHeader, NameAndValueWithoutCase) {
  struct Case {
    const char* line;
    bool chunked;
  };
  for (const Case& c : {
           Case{"Transfer-Encoding: chunked\r\n", true},
           Case{"transfer-encoding:CHUNKED", true},
           Case{"Transfer-Encoding: gzip, chunked \r\n", true},
           Case{"Transfer-Encoding: gzip\r\n", false},
           Case{"Transfer-Encoding:\r\n", false},
           Case{"X-Transfer-Encoding: chunked\r\n", false},
           Case{"Content-Type: chunked\r\n", false},
       }) {
    EXPECT_EQ(is_chunked_header(c.line), c.chunked) << c.line;
  }
}

TEST_F(TransferCallbacks, BodyIsKeptUpToTheCap) {
  ASSERT_TRUE(body(kMaxBodyBytes - 1));
  ASSERT_TRUE(body(1));
  EXPECT_EQ(t_.body.size(), kMaxBodyBytes);
  EXPECT_FALSE(body(1));
  EXPECT_TRUE(t_.too_large);
  EXPECT_EQ(t_.body.size(), kMaxBodyBytes);
}

TEST_F(TransferCallbacks, WaitForDataEndsAfterItsLimitOnceConnected) {
  t_.data_limit = std::chrono::seconds(2);
  const Clock::time_point long_ago = Clock::now() - std::chrono::seconds(3);
  t_.last_data = long_ago;
  // Connecting has a limit of its own.
  EXPECT_EQ(on_progress(&t_, 0, 0, 0, 0), 0);
  t_.connected = true;
  // Bytes that arrived count as data, however slow.
  EXPECT_EQ(on_progress(&t_, 0, 10, 0, 0), 0);
  EXPECT_FALSE(t_.idle_timeout);
  t_.last_data = long_ago;
  EXPECT_NE(on_progress(&t_, 0, 10, 0, 0), 0);
  EXPECT_TRUE(t_.idle_timeout);
}

// The resend rule: a request on a kept connection idle for resend_after_idle may go
// out once more on a new socket, as long as nothing of its answer came.
struct ResendCase {
  const char* name;
  std::chrono::seconds idle;  // the kept connection's idleness when the request went out
  bool new_socket;            // the request went out on a new connection
  bool answer_began;          // a data record arrived after the request
  bool resend_allowed;
};

class ResendRule : public TransferCallbacks, public ::testing::WithParamInterface<ResendCase> {};

TEST_P(ResendRule, OnlyAnUnansweredRequestOnAnIdleKeptConnection) {
  const ResendCase& c = GetParam();
  t_.resend_after_idle = RequestOptions{}.resend_after_idle;
  kept_.tls.counting = true;
  kept_.last_used = Clock::now() - c.idle;
  if (c.new_socket) {
    ASSERT_EQ(on_socket(&t_, CURL_SOCKET_BAD, CURLSOCKTYPE_IPCXN), 0);
  }
  ASSERT_EQ(on_connected(&t_, nullptr, nullptr, 0, 0), CURL_PREREQFUNC_OK);
  EXPECT_EQ(t_.requests_sent, 1);
  if (c.answer_began) ++kept_.tls.data_records;
  const int second = on_socket(&t_, CURL_SOCKET_BAD, CURLSOCKTYPE_IPCXN);
  EXPECT_EQ(second == CURL_SOCKOPT_OK, c.resend_allowed);
  EXPECT_EQ(t_.resend_refused, !c.resend_allowed);
  if (c.resend_allowed) {
    // Further addresses of the host serve the same resend; a second one is refused.
    EXPECT_EQ(on_socket(&t_, CURL_SOCKET_BAD, CURLSOCKTYPE_IPCXN), CURL_SOCKOPT_OK);
    ASSERT_EQ(on_connected(&t_, nullptr, nullptr, 0, 0), CURL_PREREQFUNC_OK);
    EXPECT_NE(on_socket(&t_, CURL_SOCKET_BAD, CURLSOCKTYPE_IPCXN), CURL_SOCKOPT_OK);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ResendRule,
    ::testing::Values(ResendCase{"IdleKeptUnanswered", std::chrono::seconds(3), false, false, true},
                      ResendCase{"JustUsed", std::chrono::seconds(0), false, false, false},
                      ResendCase{"NewConnection", std::chrono::seconds(3), true, false, false},
                      ResendCase{"PartOfAnAnswer", std::chrono::seconds(3), false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloseSocket, ForgetsTheKeptConnectionOnlyWhenItIsThatOne) {
  const curl_socket_t kept_socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const curl_socket_t other = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(kept_socket, CURL_SOCKET_BAD);
  ASSERT_NE(other, CURL_SOCKET_BAD);
  KeptConnection kept;
  kept.socket = kept_socket;
  EXPECT_EQ(on_close_socket(&kept, other), 0);
  EXPECT_EQ(kept.socket, kept_socket);
  EXPECT_EQ(on_close_socket(&kept, kept_socket), 0);
  EXPECT_EQ(kept.socket, CURL_SOCKET_BAD);
}

// The socket opened last is the one a lookup asks about while a connection is being
// made; once closed it is forgotten (its number may be reused by another).
TEST(NewestSocket, IsTheLatestOpenedUntilItCloses) {
  const curl_socket_t first = ::socket(AF_INET, SOCK_STREAM, 0);
  const curl_socket_t second = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_NE(first, CURL_SOCKET_BAD);
  ASSERT_NE(second, CURL_SOCKET_BAD);
  KeptConnection kept;
  Transfer t;
  t.kept = &kept;
  ASSERT_EQ(on_socket(&t, first, CURLSOCKTYPE_IPCXN), CURL_SOCKOPT_OK);
  EXPECT_EQ(kept.newest, first);
  ASSERT_EQ(on_socket(&t, second, CURLSOCKTYPE_IPCXN), CURL_SOCKOPT_OK);
  EXPECT_EQ(kept.newest, second);
  EXPECT_EQ(on_close_socket(&kept, first), 0);
  EXPECT_EQ(kept.newest, second);
  EXPECT_EQ(on_close_socket(&kept, second), 0);
  EXPECT_EQ(kept.newest, CURL_SOCKET_BAD);
}

}  // namespace
}  // namespace reader
