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
    if (client != INVALID_SOCKET) closesocket(client);
    WSACleanup();
  }
  // The state once it is no longer quiet, or after two seconds: what the peer did
  // takes a moment to arrive.
  SocketState state_within_two_seconds() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    SocketState state = socket_state(static_cast<std::intptr_t>(client));
    while (state == SocketState::kQuiet && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      state = socket_state(static_cast<std::intptr_t>(client));
    }
    return state;
  }
  void close_server() {
    closesocket(server);
    server = INVALID_SOCKET;
  }

  SOCKET client = INVALID_SOCKET;
  SOCKET server = INVALID_SOCKET;
};

TEST_F(LoopbackPair, OpenIdleConnectionIsQuiet) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(socket_state(static_cast<std::intptr_t>(client)), SocketState::kQuiet);
}

TEST_F(LoopbackPair, BytesNobodyAskedForAreInput) {
  ASSERT_EQ(send(server, "x", 1, 0), 1);
  EXPECT_EQ(state_within_two_seconds(), SocketState::kHasInput);
}

TEST_F(LoopbackPair, OrderlyCloseIsInput) {
  close_server();
  EXPECT_EQ(state_within_two_seconds(), SocketState::kHasInput);
}

TEST_F(LoopbackPair, BytesThenCloseAreInput) {
  ASSERT_EQ(send(server, "x", 1, 0), 1);
  close_server();
  EXPECT_EQ(state_within_two_seconds(), SocketState::kHasInput);
}

TEST_F(LoopbackPair, ResetIsInput) {
  linger hard{1, 0};  // close with RST
  ASSERT_EQ(
      setsockopt(server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard),
      0);
  close_server();
  EXPECT_EQ(state_within_two_seconds(), SocketState::kHasInput);
}

TEST_F(LoopbackPair, CloseSocketClosesIt) {
  ASSERT_EQ(close_socket(static_cast<std::intptr_t>(client)), 0);
  client = INVALID_SOCKET;
  char byte;
  EXPECT_EQ(recv(server, &byte, 1, 0), 0) << "the peer sees the close";
}

}  // namespace
}  // namespace reader
