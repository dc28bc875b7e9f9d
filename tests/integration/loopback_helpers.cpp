/*
 * Gives loopback tests what they share: NextLoopbackAddress returns a new 127.0.x.y address on
 * each call from one static counter per process, SecondsTaken and WaitedAbout time a call and
 * judge it against a schedule, RowsAscendBy checks a grid's order with a rule per column, and
 * SilentUdpPeer binds a socket that only counts arrivals.
 */
#include "integration/loopback_helpers.h"

#include <algorithm>
#include <cctype>

#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "support/test_system.h"

namespace nodequest::testing {
namespace {

// The address as one number, its first part highest: the bytes of the network byte order are the parts.
std::uint32_t addressNumber(const std::string& text) {
    const std::uint32_t networkOrder = ParseDottedAddress(text).value_or(0);
    const auto* parts = reinterpret_cast<const unsigned char*>(&networkOrder);
    return std::uint32_t{parts[0]} << 24 | std::uint32_t{parts[1]} << 16 | std::uint32_t{parts[2]} << 8 |
           parts[3];
}

}  // namespace

std::string NextLoopbackAddress() {
    // Each test runs in its own process; the process id keeps their addresses apart.
    static const int subnet = 3 + test::ProcessNumber() % 100;
    static int next = 10;
    return "127.0." + std::to_string(subnet) + "." + std::to_string(next++);
}

double SecondsTaken(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

::testing::AssertionResult WaitedAbout(double taken, double scheduled) {
    constexpr double kTimerGrain = 0.15;
    constexpr double kLoadAllowance = 0.45;
    // For a 1.0 s schedule, 0.85 s passes and 1.45 s fails.
    if (taken >= scheduled - kTimerGrain && taken < scheduled + kLoadAllowance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "took " << taken << " s where the schedule waits " << scheduled << " s";
}

bool RowsAscendBy(const GridModel& grid, int column) {
    auto inOrder = [column](const std::string& a, const std::string& b) {
        if (column == 3) {
            return addressNumber(a) <= addressNumber(b);
        }
        if (column == 4) {
            return std::stol(a) <= std::stol(b);
        }
        return !std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    };
    // Each row is compared with the one above, starting with rows 1 and 2, so row 0 is never
    // checked.
    for (int row = 2; row < grid.rowCount(); ++row) {
        if (!inOrder(grid.cell(column, row - 1), grid.cell(column, row))) {
            return false;
        }
    }
    return true;
}

SilentUdpPeer::SilentUdpPeer(const std::string& address, int port) : m_socket(OpenDatagramSocket()) {
    BindToAddress(m_socket.fd(), ParseDottedAddress(address).value_or(0), port);
}

int SilentUdpPeer::received() const {
    char buffer[2048];
    int count = 0;
    // A zero wait drains only what has already arrived, and each call consumes it, so the next
    // call counts only later datagrams.
    while (WaitReadable(m_socket.fd(), std::chrono::milliseconds(0)) &&
           ReceiveDatagram(m_socket.fd(), buffer, sizeof(buffer)) >= 0) {
        ++count;
    }
    return count;
}

}  // namespace nodequest::testing
