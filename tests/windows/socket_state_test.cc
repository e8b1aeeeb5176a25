// The kept connection's socket check in its Windows form, on a loopback TCP pair.
#include "reader/socket_state.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <thread>

namespace reader {
namespace {

// A connected loopback pair: `client` is the side the reader keeps, `server` the peer.
class LoopbackPair : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    int len = sizeof addr;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    client = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    server = accept(listener, nullptr, nullptr);
    closesocket(listener);
    ASSERT_NE(server, INVALID_SOCKET);
  }
  void TearDown() override {
    if (server != INVALID_SOCKET) closesocket(server);
    closesocket(client);
    WSACleanup();
  }
  // The check's answer once it holds, or after two seconds: what the peer did takes
  // a moment to arrive.
  bool closed_within_two_seconds() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!peer_has_closed(static_cast<std::intptr_t>(client))) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  void close_server() {
    closesocket(server);
    server = INVALID_SOCKET;
  }

  SOCKET client = INVALID_SOCKET;
  SOCKET server = INVALID_SOCKET;
};

TEST_F(LoopbackPair, OpenIdleConnectionIsNotClosed) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(peer_has_closed(static_cast<std::intptr_t>(client)));
}

TEST_F(LoopbackPair, OrderlyCloseIsSeen) {
  close_server();
  EXPECT_TRUE(closed_within_two_seconds());
}

TEST_F(LoopbackPair, ShutdownOfThePeersSendingIsSeen) {
  ASSERT_EQ(shutdown(server, SD_SEND), 0);
  EXPECT_TRUE(closed_within_two_seconds());
}

TEST_F(LoopbackPair, ResetIsSeen) {
  linger hard{1, 0};  // close with RST
  ASSERT_EQ(setsockopt(server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard), 0);
  close_server();
  EXPECT_TRUE(closed_within_two_seconds());
}

}  // namespace
}  // namespace reader
