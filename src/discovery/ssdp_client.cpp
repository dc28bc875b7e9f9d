#include "discovery/ssdp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned char kMulticastTtl = 2;

std::optional<in_addr> ipv4Of(const std::string& text) {
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1) {
        return std::nullopt;
    }
    return address;
}

// A UDP socket bound to the adapter's address with multicast leaving through that adapter; -1 on failure.
int openSearchSocket(const std::string& adapter, Log& log) {
    const std::optional<in_addr> local = ipv4Of(adapter);
    if (!local) {
        log.printf("SSDP adapter address [%s] not usable\n", adapter.c_str());
        return -1;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        log.printf("SSDP socket() error : %s\n", std::strerror(errno));
        return -1;
    }
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr = *local;
    const unsigned char loop = 1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&bound), sizeof(bound)) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &*local, sizeof(*local)) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &kMulticastTtl, sizeof(kMulticastTtl)) != 0 ||
        ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof(loop)) != 0) {
        log.printf("SSDP socket on [%s] error : %s\n", adapter.c_str(), std::strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

void sendSearch(const std::vector<pollfd>& sockets, const std::vector<sockaddr_in>& destinations,
                const std::string& request, Log& log) {
    for (const pollfd& entry : sockets) {
        for (const sockaddr_in& destination : destinations) {
            if (::sendto(entry.fd, request.data(), request.size(), 0,
                         reinterpret_cast<const sockaddr*>(&destination), sizeof(destination)) < 0) {
                log.printf("SSDP sendto() error : %s\n", std::strerror(errno));
            }
        }
    }
}

void receiveFrom(int fd, std::vector<SsdpDatagram>& datagrams) {
    char buffer[8192];
    sockaddr_in source{};
    socklen_t sourceLength = sizeof(source);
    const ssize_t count =
        ::recvfrom(fd, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&source), &sourceLength);
    if (count <= 0) {
        return;
    }
    char sourceText[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &source.sin_addr, sourceText, sizeof(sourceText));
    datagrams.push_back(SsdpDatagram{std::string(buffer, static_cast<std::size_t>(count)), sourceText});
}

}  // namespace

std::vector<SsdpDatagram> CollectSsdpAnswers(const SsdpSearchOptions& options, Log& log) {
    std::vector<SsdpDatagram> datagrams;
    std::vector<sockaddr_in> destinations;
    for (const std::string& text : options.destinations) {
        const std::optional<in_addr> address = ipv4Of(text);
        if (!address) {
            log.printf("SSDP destination [%s] not usable\n", text.c_str());
            continue;
        }
        sockaddr_in destination{};
        destination.sin_family = AF_INET;
        destination.sin_addr = *address;
        destination.sin_port = htons(static_cast<std::uint16_t>(options.port));
        destinations.push_back(destination);
    }

    std::vector<pollfd> sockets;
    for (const std::string& adapter : options.adapterAddresses) {
        if (const int fd = openSearchSocket(adapter, log); fd >= 0) {
            sockets.push_back(pollfd{fd, POLLIN, 0});
        }
    }
    const std::string request = BuildSsdpSearch(options.searchTarget, options.maxWaitSeconds);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + options.searchTime;
    Clock::time_point resend = start + options.searchTime / 3;
    sendSearch(sockets, destinations, request, log);
    while (!sockets.empty() && datagrams.size() < options.maxDatagrams) {
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            break;
        }
        if (now >= resend) {
            sendSearch(sockets, destinations, request, log);
            resend = end;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(resend, end) - now);
        if (::poll(sockets.data(), sockets.size(), static_cast<int>(wait.count()) + 1) < 0 &&
            errno != EINTR) {
            break;
        }
        for (pollfd& entry : sockets) {
            if (entry.revents & POLLIN) {
                receiveFrom(entry.fd, datagrams);
            }
            entry.revents = 0;
        }
    }
    for (const pollfd& entry : sockets) {
        ::close(entry.fd);
    }
    log.printf("SSDP answers[%zu]\n", datagrams.size());
    return datagrams;
}

}  // namespace nodequest
