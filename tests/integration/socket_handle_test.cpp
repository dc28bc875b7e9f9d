#include "platform/socket_handle.h"

#include <gtest/gtest.h>

#include "platform/connection_io.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "support/socket_traits.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

const std::uint32_t kLoopback = *ParseDottedAddress("127.0.0.1");

bool closedOnExec(const SocketHandle& socket) {
    return !test::InheritedByChildren(socket.fd());
}

bool nonBlocking(const SocketHandle& socket) {
    return test::NonBlocking(socket.fd()).value_or(true);  // where the system cannot tell, the calls show it
}

TEST(SocketHandle, ConnectsSendsAndReceivesWithoutBlocking) {
    const SocketHandle listener = BindSocket(kStreamSocket, kLoopback, 0);
    ASSERT_TRUE(listener.valid());
    ASSERT_TRUE(StartListening(listener, 4));
    EXPECT_TRUE(closedOnExec(listener));
    EXPECT_TRUE(nonBlocking(listener));
    EXPECT_FALSE(AcceptConnection(listener.fd()).valid());  // nobody waiting: returns at once
    const int port = LocalPort(listener);
    ASSERT_GT(port, 0);

    SocketHandle client = SocketHandle::OpenStream();
    ASSERT_TRUE(client.valid());
    EXPECT_TRUE(closedOnExec(client));
    EXPECT_TRUE(nonBlocking(client));
    ASSERT_EQ(client.connect(kLoopback, port, 2000ms), 0);
    ASSERT_TRUE(WaitReadable(listener.fd(), 2000ms));
    SocketHandle server = AcceptConnection(listener.fd());
    ASSERT_TRUE(server.valid());
    EXPECT_TRUE(closedOnExec(server));
    EXPECT_NE(test::NonBlocking(server.fd()), true);

    char buffer[16];
    EXPECT_EQ(client.receive(buffer, sizeof(buffer)), SocketHandle::kWouldBlock);
    ASSERT_TRUE(client.waitWritable(2000ms));
    EXPECT_EQ(client.send("ping", 4), 4);
    ASSERT_EQ(ReceiveSome(server.fd(), buffer, sizeof(buffer)), 4);  // read, so the close is an orderly one
    ASSERT_TRUE(SendAll(server.fd(), "pong"));
    server.close();
    ASSERT_TRUE(client.waitReadable(2000ms));
    ASSERT_EQ(client.receive(buffer, sizeof(buffer)), 4);
    EXPECT_EQ(std::string(buffer, 4), "pong");
    ASSERT_TRUE(client.waitReadable(2000ms));
    EXPECT_EQ(client.receive(buffer, sizeof(buffer)), 0);  // the orderly close
}

TEST(SocketHandle, APeerThatWentAwayIsSeenWithoutWaitingAndWhatItSentIsDropped) {
    const SocketHandle listener = BindSocket(kStreamSocket, kLoopback, 0);
    ASSERT_TRUE(listener.valid() && StartListening(listener, 4));
    SocketHandle client = SocketHandle::OpenStream();
    ASSERT_EQ(client.connect(kLoopback, LocalPort(listener), 2000ms), 0);
    ASSERT_TRUE(WaitReadable(listener.fd(), 2000ms));
    const SocketHandle server = AcceptConnection(listener.fd());
    ASSERT_TRUE(server.valid());

    EXPECT_FALSE(PeerHasGone(server.fd()));  // nothing arrived: it returns at once
    ASSERT_TRUE(client.waitWritable(2000ms));
    ASSERT_EQ(client.send("unread", 6), 6);
    ASSERT_TRUE(WaitReadable(server.fd(), 2000ms));
    EXPECT_FALSE(PeerHasGone(server.fd()));  // data is not a close; it is dropped
    client.close();
    ASSERT_TRUE(WaitReadable(server.fd(), 2000ms));
    EXPECT_TRUE(PeerHasGone(server.fd()));
}

TEST(SocketHandle, ConnectReportsTheSystemError) {
    int freePort = 0;
    {
        const SocketHandle bound = BindSocket(kStreamSocket, kLoopback, 0);  // bound, never listening
        freePort = LocalPort(bound);
        SocketHandle client = SocketHandle::OpenStream();
        EXPECT_EQ(client.connect(kLoopback, freePort, 2000ms), test::kConnectionRefused);
    }
    SocketHandle unopened;
    EXPECT_NE(unopened.connect(kLoopback, freePort, 10ms), 0);
}

TEST(ListeningSocket, ABusyPortIsRefusedWithTheReason) {
    const SocketHandle first = BindSocket(kStreamSocket, kLoopback, 0);
    ASSERT_TRUE(first.valid() && StartListening(first, 4));
    const SocketHandle second = BindSocket(kStreamSocket, kLoopback, LocalPort(first));
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(LastSocketErrorCode(), test::kAddressInUse);
    EXPECT_FALSE(AcceptConnection(-1).valid());
}

}  // namespace
}  // namespace nodequest
