#include "discovery/ssdp_client.h"

#include <algorithm>
#include <optional>

#include "platform/datagram_socket.h"
#include "platform/ipv4.h"
#include "platform/socket_wait.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMulticastTtl = 2;

// Any dotted IPv4 address, the limited broadcast included.
std::optional<std::uint32_t> ipv4Of(const std::string& text) {
    return text == kLimitedBroadcastText ? std::optional(kLimitedBroadcast) : ParseDottedAddress(text);
}

// A UDP socket bound to the adapter's address with multicast leaving through that adapter; invalid on
// failure.
SocketHandle openSearchSocket(const std::string& adapter, Log& log) {
    const std::optional<std::uint32_t> local = ipv4Of(adapter);
    if (!local) {
        log.printf("SSDP adapter address [%s] not usable\n", adapter.c_str());
        return SocketHandle();
    }
    SocketHandle socket = OpenMulticastSocket(*local, kMulticastTtl, true);
    if (!socket.valid()) {
        log.printf("SSDP socket on [%s] error : %s\n", adapter.c_str(), LastSocketError().c_str());
    }
    return socket;
}

void sendSearch(const std::vector<SocketHandle>& sockets, const std::vector<std::uint32_t>& destinations,
                int port, const std::string& request, Log& log) {
    for (const SocketHandle& socket : sockets) {
        for (const std::uint32_t destination : destinations) {
            if (SendDatagramTo(socket.fd(), destination, port, request) < 0) {
                log.printf("SSDP sendto() error : %s\n", LastSocketError().c_str());
            }
        }
    }
}

void receiveFrom(int socket, std::vector<SsdpDatagram>& datagrams) {
    char buffer[8192];
    DatagramSource source;
    const long count = ReceiveDatagram(socket, buffer, sizeof(buffer), &source);
    if (count <= 0) {
        return;
    }
    datagrams.push_back(SsdpDatagram{std::string(buffer, static_cast<std::size_t>(count)),
                                     DottedAddressText(source.address)});
}

}  // namespace

std::vector<SsdpDatagram> CollectSsdpAnswers(const SsdpSearchOptions& options, Log& log) {
    std::vector<SsdpDatagram> datagrams;
    std::vector<std::uint32_t> destinations;
    for (const std::string& text : options.destinations) {
        const std::optional<std::uint32_t> address = ipv4Of(text);
        if (!address) {
            log.printf("SSDP destination [%s] not usable\n", text.c_str());
            continue;
        }
        destinations.push_back(*address);
    }

    std::vector<SocketHandle> sockets;
    std::vector<SocketWait> waits;
    for (const std::string& adapter : options.adapterAddresses) {
        if (SocketHandle socket = openSearchSocket(adapter, log); socket.valid()) {
            waits.push_back({socket.fd()});
            sockets.push_back(std::move(socket));
        }
    }
    const std::string request = BuildSsdpSearch(options.searchTarget, options.maxWaitSeconds);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + options.searchTime;
    Clock::time_point resend = start + options.searchTime / 3;
    sendSearch(sockets, destinations, options.port, request, log);
    while (!sockets.empty() && datagrams.size() < options.maxDatagrams) {
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            break;
        }
        if (now >= resend) {
            sendSearch(sockets, destinations, options.port, request, log);
            resend = end;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(resend, end) - now);
        if (WaitForSockets(waits, wait + std::chrono::milliseconds(1)) < 0) {
            break;
        }
        for (const SocketWait& entry : waits) {
            if (entry.readable) {
                receiveFrom(entry.socket, datagrams);
            }
        }
    }
    log.printf("SSDP answers[%zu]\n", datagrams.size());
    return datagrams;
}

}  // namespace nodequest
