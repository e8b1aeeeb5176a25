// The look at a socket the client makes without libcurl: whether a connection is up
// (a lookup during the warm-up's handshake waits for it only then) and whether
// anything waits on an idle one.
#include "reader/socket_state.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace reader {
namespace {

// A loopback listener and the sockets a test makes, all closed at the end.
class SocketStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener_ = own(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(listener_, 4), 0);
    socklen_t size = sizeof address_;
    ASSERT_EQ(::getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &size), 0);
  }
  void TearDown() override {
    for (int fd : fds_) ::close(fd);
  }
  int own(int fd) {
    EXPECT_GE(fd, 0);
    fds_.push_back(fd);
    return fd;
  }
  // A client connected to the listener, and the listener's side of it.
  std::pair<int, int> connected_pair() {
    const int client = own(::socket(AF_INET, SOCK_STREAM, 0));
    EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address_), sizeof address_), 0);
    const int server = own(::accept(listener_, nullptr, nullptr));
    return {client, server};
  }

  int listener_ = -1;
  sockaddr_in address_{};
  std::vector<int> fds_;
};

TEST_F(SocketStateTest, ConnectedOnlyOnceTheConnectionIsMade) {
  EXPECT_FALSE(socket_connected(own(::socket(AF_INET, SOCK_STREAM, 0))));  // not yet connecting
  EXPECT_FALSE(socket_connected(listener_));
  EXPECT_FALSE(socket_connected(-1));
  const int file = own(::dup(STDERR_FILENO));
  EXPECT_FALSE(socket_connected(file));
  const auto [client, server] = connected_pair();
  EXPECT_TRUE(socket_connected(client));
  EXPECT_TRUE(socket_connected(server));
}

TEST_F(SocketStateTest, QuietUntilBytesOrTheCloseArrive) {
  const auto [client, server] = connected_pair();
  EXPECT_EQ(socket_state(client), SocketState::kQuiet);
  ASSERT_EQ(::write(server, "x", 1), 1);
  EXPECT_EQ(socket_state(client), SocketState::kHasInput);

  const auto [client2, server2] = connected_pair();
  ::shutdown(server2, SHUT_WR);
  EXPECT_EQ(socket_state(client2), SocketState::kHasInput);
}

}  // namespace
}  // namespace reader
