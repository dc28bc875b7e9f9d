#include "platform/http_get.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>

#include "platform/socket_handle.h"
#include "platform/tcp_connect.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::uint32_t> resolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

std::chrono::milliseconds remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// Reads until the peer closes, the cap is reached or the deadline passes.
std::optional<std::string> readReply(int fd, Clock::time_point deadline, std::size_t cap) {
    std::string reply;
    char chunk[16384];
    while (reply.size() < cap) {
        if (!WaitReadable(fd, remaining(deadline))) {
            return std::nullopt;
        }
        const long received = ::recv(fd, chunk, sizeof(chunk), 0);
        if (received < 0) {
            return std::nullopt;
        }
        if (received == 0) {
            break;
        }
        reply.append(chunk, std::min(static_cast<std::size_t>(received), cap - reply.size()));
    }
    return reply;
}

std::optional<std::string> bodyOf(const std::string& reply) {
    const std::size_t headerEnd = reply.find("\r\n\r\n");
    const std::size_t space = reply.find(' ');
    if (reply.rfind("HTTP/", 0) != 0 || headerEnd == std::string::npos || space == std::string::npos ||
        space + 1 >= reply.size() || reply[space + 1] != '2') {
        return std::nullopt;
    }
    return reply.substr(headerEnd + 4);
}

}  // namespace

std::optional<HttpAddress> ParseHttpAddress(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (url.rfind(kScheme, 0) != 0) {
        return std::nullopt;
    }
    const std::size_t hostStart = kScheme.size();
    const std::size_t pathStart = std::min(url.find('/', hostStart), url.size());
    HttpAddress address;
    address.host = url.substr(hostStart, pathStart - hostStart);
    address.path = pathStart < url.size() ? url.substr(pathStart) : "/";
    if (const std::size_t colon = address.host.find(':'); colon != std::string::npos) {
        const std::string port = address.host.substr(colon + 1);
        const auto parsed = std::from_chars(port.data(), port.data() + port.size(), address.port);
        if (parsed.ec != std::errc() || parsed.ptr != port.data() + port.size() || address.port <= 0 ||
            address.port > 65535) {
            return std::nullopt;
        }
        address.host.resize(colon);
    }
    constexpr std::string_view kHostCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-";
    if (address.host.empty() || address.host.find_first_not_of(kHostCharacters) != std::string::npos ||
        address.path.find_first_of("\r\n ") != std::string::npos) {
        return std::nullopt;
    }
    return address;
}

std::optional<std::string> FetchHttpPage(const std::string& url, std::chrono::milliseconds limit,
                                         std::size_t cap, bool* cut) {
    const auto deadline = Clock::now() + limit;
    const auto address = ParseHttpAddress(url);
    const auto host = address ? resolve(address->host) : std::nullopt;
    SocketHandle socket;
    if (!host || ConnectTcp(*host, address->port, limit, socket) != TcpConnectStatus::kConnected) {
        return std::nullopt;
    }
    const std::string request = "GET " + address->path + " HTTP/1.0\r\nHost: " + address->host +
                                "\r\nAccept: text/html\r\nConnection: close\r\n\r\n";
    if (!SendAll(socket.fd(), request)) {
        return std::nullopt;
    }
    const auto reply = readReply(socket.fd(), deadline, cap);
    if (cut != nullptr) {
        *cut = reply && reply->size() >= cap;
    }
    return reply ? bodyOf(*reply) : std::nullopt;
}

}  // namespace nodequest
