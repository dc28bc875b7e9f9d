#include "platform/socket_wait.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

const std::uint32_t kLoopback = *ParseDottedAddress("127.0.0.1");

TEST(WaitForSockets, MarksOnlyTheSocketsWithADatagramWaiting) {
    const SocketHandle first = BindSocket(kDatagramSocket, kLoopback, 0);
    const SocketHandle second = BindSocket(kDatagramSocket, kLoopback, 0);
    const SocketHandle sender = BindSocket(kDatagramSocket, kLoopback, 0);
    ASSERT_TRUE(first.valid() && second.valid() && sender.valid());
    std::vector<SocketWait> waits{{first.fd()}, {second.fd()}};

    EXPECT_EQ(WaitForSockets(waits, 0ms), 0) << "nothing has arrived yet";
    EXPECT_FALSE(waits[0].readable || waits[1].readable);

    ASSERT_EQ(SendDatagramTo(sender.fd(), kLoopback, LocalPort(second), "to the second"), 13);
    ASSERT_EQ(WaitForSockets(waits, 10s), 1);
    EXPECT_FALSE(waits[0].readable);
    EXPECT_TRUE(waits[1].readable);

    ASSERT_EQ(SendDatagramTo(sender.fd(), kLoopback, LocalPort(first), "to the first"), 12);
    ASSERT_EQ(WaitForSockets(waits, 10s), 2) << "the second's datagram is still unread";
    EXPECT_TRUE(waits[0].readable && waits[1].readable);

    char buffer[32];
    for (const SocketWait& wait : waits) {
        ASSERT_GT(ReceiveDatagram(wait.socket, buffer, sizeof(buffer)), 0);
    }
    EXPECT_EQ(WaitForSockets(waits, 0ms), 0) << "both read, nothing waits";
    EXPECT_FALSE(waits[0].readable || waits[1].readable) << "marks of the last wait are cleared";
}

}  // namespace
}  // namespace nodequest
