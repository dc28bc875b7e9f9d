#include "integration/loopback_helpers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>

#include "platform/ipv4.h"

namespace nodequest::testing {

std::string NextLoopbackAddress() {
    // Each test runs in its own process; the process id keeps their addresses apart.
    static const int subnet = 3 + ::getpid() % 100;
    static int next = 10;
    return "127.0." + std::to_string(subnet) + "." + std::to_string(next++);
}

double SecondsTaken(const std::function<void()>& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool RowsAscendBy(const GridModel& grid, int column) {
    auto inOrder = [column](const std::string& a, const std::string& b) {
        if (column == 3) {
            return ntohl(ParseDottedAddress(a).value_or(0)) <= ntohl(ParseDottedAddress(b).value_or(0));
        }
        if (column == 4) {
            return std::stol(a) <= std::stol(b);
        }
        return strcasecmp(a.c_str(), b.c_str()) <= 0;
    };
    for (int row = 2; row < grid.rowCount(); ++row) {
        if (!inOrder(grid.cell(column, row - 1), grid.cell(column, row))) {
            return false;
        }
    }
    return true;
}

SilentUdpPeer::SilentUdpPeer(const std::string& address, int port) : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = ParseDottedAddress(address).value_or(0);
    ::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof(local));
}

SilentUdpPeer::~SilentUdpPeer() {
    ::close(m_fd);
}

int SilentUdpPeer::received() const {
    char buffer[2048];
    int count = 0;
    while (::recv(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT) >= 0) {
        ++count;
    }
    return count;
}

}  // namespace nodequest::testing
