#include "platform/socket_handle.h"

#include <gtest/gtest.h>

#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "platform/windows/socket_calls.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

const std::uint32_t kLoopback = ParseDottedAddress("127.0.0.1").value();

bool inherited(int socket) {
    DWORD flags = 0;
    return ::GetHandleInformation(reinterpret_cast<HANDLE>(AsSocket(socket)), &flags) != 0 &&
           (flags & HANDLE_FLAG_INHERIT) != 0;
}

// Whether a receive with nothing to read waits (until the receive time-out, here) rather than failing with
// WSAEWOULDBLOCK; Windows has no call that reads the mode.
bool blocking(int socket) {
    const DWORD timeout = 50;
    ::setsockopt(AsSocket(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
                 sizeof(timeout));
    char byte;
    return ::recv(AsSocket(socket), &byte, 1, 0) == SOCKET_ERROR && ::WSAGetLastError() == WSAETIMEDOUT;
}

TEST(WindowsSocketHandle, SocketsStayInThisProcessAndAcceptedOnesBlock) {
    const SocketHandle listener = BindSocket(kStreamSocket, kLoopback, 0);
    ASSERT_TRUE(listener.valid());
    ASSERT_TRUE(StartListening(listener, 4));
    SocketHandle client = SocketHandle::OpenStream();
    ASSERT_TRUE(client.valid());
    ASSERT_EQ(client.connect(kLoopback, LocalPort(listener), 2000ms), 0);
    ASSERT_TRUE(WaitReadable(listener.fd(), 2000ms));
    const SocketHandle server = AcceptConnection(listener.fd());
    ASSERT_TRUE(server.valid());

    for (const int socket : {listener.fd(), client.fd(), server.fd()}) {
        EXPECT_FALSE(inherited(socket)) << socket;
    }
    char buffer[4];
    EXPECT_EQ(client.receive(buffer, sizeof(buffer)), SocketHandle::kWouldBlock);
    EXPECT_TRUE(blocking(server.fd()));
}

TEST(WindowsSocketHandle, ConnectReportsTheWinsockErrorWithItsText) {
    const SocketHandle bound = BindSocket(kStreamSocket, kLoopback, 0);  // bound, never listening
    SocketHandle client = SocketHandle::OpenStream();
    EXPECT_EQ(client.connect(kLoopback, LocalPort(bound), 2000ms), WSAECONNREFUSED);
    EXPECT_EQ(SocketErrorText(WSAECONNREFUSED).rfind("error ", 0), std::string::npos);
}

// SO_REUSEADDR would let the second listener take the port over on Windows.
TEST(WindowsListeningSocket, AListenerKeepsItsPortToItself) {
    const SocketHandle first = BindSocket(kStreamSocket, kLoopback, 0);
    ASSERT_TRUE(first.valid() && StartListening(first, 4));
    const SocketHandle second = BindSocket(kStreamSocket, kLoopback, LocalPort(first));
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(LastSocketErrorCode(), WSAEADDRINUSE);
}

}  // namespace
}  // namespace nodequest
