#include "platform/datagram_socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/socket_wait.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

const std::uint32_t kLoopback = *ParseDottedAddress("127.0.0.1");

// Waits for the socket's datagram and reads it with its sender.
std::string receiveWithSource(const SocketHandle& socket, DatagramSource& source, std::size_t capacity = 64) {
    std::vector<SocketWait> wait{{socket.fd()}};
    std::string buffer(capacity, '\0');
    if (WaitForSockets(wait, 10s) != 1) {
        return "(nothing arrived)";
    }
    const long length = ReceiveDatagram(socket.fd(), buffer.data(), buffer.size(), &source);
    return length < 0 ? "(receive failed)" : buffer.substr(0, static_cast<std::size_t>(length));
}

TEST(DatagramSocket, ReceivesWithTheSendersAddressAndPort) {
    SocketHandle receiver = OpenDatagramSocket();
    ASSERT_TRUE(receiver.valid());
    ASSERT_TRUE(AllowAddressReuse(receiver.fd()));
    ASSERT_TRUE(BindToAdapter(receiver.fd(), "127.0.0.1", 0)) << LastSocketError();
    EnlargeReceiveBuffer(receiver.fd());
    SocketHandle sender = OpenDatagramSocket();
    ASSERT_TRUE(sender.valid());
    ASSERT_TRUE(AllowBroadcast(sender.fd()));
    ASSERT_TRUE(BindToAddress(sender.fd(), kLoopback, 0)) << LastSocketError();

    ASSERT_EQ(SendDatagramTo(sender.fd(), kLoopback, LocalPort(receiver), "hello"), 5);
    DatagramSource source;
    EXPECT_EQ(receiveWithSource(receiver, source), "hello");
    EXPECT_EQ(DottedAddressText(source.address), "127.0.0.1");
    EXPECT_EQ(source.port, LocalPort(sender));

    ASSERT_EQ(SendDatagramTo(sender.fd(), kLoopback, LocalPort(receiver), "a longer datagram"), 17);
    EXPECT_EQ(receiveWithSource(receiver, source, 8), "a longer") << "cut at the capacity";
}

TEST(DatagramSocket, MulticastSocketSendsFromItsAdapterWithoutBlocking) {
    const SocketHandle receiver = BindSocket(kDatagramSocket, kLoopback, 0);
    const SocketHandle multicast = OpenMulticastSocket(kLoopback, 2, true);
    ASSERT_TRUE(receiver.valid());
    ASSERT_TRUE(multicast.valid()) << LastSocketError();
    char buffer[8];
    EXPECT_LT(ReceiveDatagram(multicast.fd(), buffer, sizeof(buffer)), 0) << "nothing queued: no wait";

    ASSERT_EQ(SendDatagramTo(multicast.fd(), kLoopback, LocalPort(receiver), "M-SEARCH"), 8);
    DatagramSource source;
    EXPECT_EQ(receiveWithSource(receiver, source), "M-SEARCH");
    EXPECT_EQ(source.address, kLoopback);
    EXPECT_EQ(source.port, LocalPort(multicast));
}

TEST(DatagramSocket, RefusesAnAdapterAddressThatIsNoAddress) {
    for (const char* adapter : {"", "not an address", "255.255.255.255", "1.2.3.256"}) {
        const SocketHandle socket = OpenDatagramSocket();
        ASSERT_TRUE(socket.valid());
        EXPECT_FALSE(BindToAdapter(socket.fd(), adapter, 0)) << adapter;
    }
}

}  // namespace
}  // namespace nodequest
