#include "platform/datagram_socket.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/queued_datagrams.h"
#include "platform/socket_wait.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

const std::uint32_t kLoopback = ParseDottedAddress("127.0.0.1").value();

struct Pair {
    SocketHandle sender = OpenDatagramSocket();
    SocketHandle receiver = OpenDatagramSocket();
    int port = 0;

    Pair() {
        if (BindToAdapter(receiver.fd(), "127.0.0.1", 0) && BindToAddress(sender.fd(), kLoopback, 0)) {
            port = LocalPort(receiver);
        }
    }
    void send(std::string_view bytes) {
        ASSERT_EQ(SendDatagramTo(sender.fd(), kLoopback, port, bytes), long(bytes.size()));
    }
    bool waitForData() {
        std::array<SocketWait, 1> wait{{{receiver.fd()}}};
        return WaitForSockets(wait, 2000ms) == 1 && wait[0].readable;
    }
};

// Without care, Windows reports the ICMP "port unreachable" of an earlier send as a failed receive.
TEST(WindowsDatagramSocket, ASendToAClosedPortDoesNotBreakTheNextReceive) {
    Pair pair;
    ASSERT_GT(pair.port, 0);
    int closedPort = 0;
    {
        const SocketHandle gone = BindSocket(kDatagramSocket, kLoopback, 0);
        closedPort = LocalPort(gone);
    }
    ASSERT_EQ(SendDatagramTo(pair.receiver.fd(), kLoopback, closedPort, "lost"), 4);
    pair.send("kept");
    ASSERT_TRUE(pair.waitForData());
    char buffer[8];
    EXPECT_EQ(ReceiveDatagram(pair.receiver.fd(), buffer, sizeof(buffer)), 4);
}

TEST(WindowsDatagramSocket, QueuedDatagramsAreReadWithoutBlockingAndCut) {
    Pair pair;
    ASSERT_GT(pair.port, 0);
    for (const char* text : {"first", "", "a longer third"}) {
        pair.send(text);
    }
    QueuedDatagrams queued(8);
    std::vector<std::string> received;
    while (received.size() < 3 && pair.waitForData()) {  // they may arrive one by one
        const int count = queued.read(pair.receiver.fd(), 3);
        for (int index = 0; index < count; ++index) {
            received.emplace_back(queued.datagram(index));
        }
    }
    EXPECT_EQ(received, (std::vector<std::string>{"first", "", "a longer"}));
    EXPECT_EQ(queued.read(pair.receiver.fd(), 3), 0);  // a blocking socket with nothing queued: no wait
}

// Receive sockets share the discovery port: a simulated fleet or a second copy of the tool on this host.
TEST(WindowsDatagramSocket, ReceiveSocketsShareTheirPort) {
    SocketHandle first = OpenDatagramSocket();
    SocketHandle second = OpenDatagramSocket();
    ASSERT_TRUE(AllowAddressReuse(first.fd()) && BindToAdapter(first.fd(), "127.0.0.1", 0));
    ASSERT_TRUE(AllowAddressReuse(second.fd()));
    EXPECT_TRUE(BindToAdapter(second.fd(), "127.0.0.1", LocalPort(first))) << LastSocketError();
}

}  // namespace
}  // namespace nodequest
