#include "discovery/relay_tcp_search.h"

#include <sys/socket.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/ipv4.h"
#include "platform/socket_handle.h"
#include "platform/tcp_connect.h"

namespace nodequest {
namespace {

struct ReceivedAnswer {
    std::size_t length = 0;
    bool closedByRelay = false;
};

// Receives until the relay closes, a read fails, the buffer is full or the window has passed: a relay
// sending a byte at a time never lets one read time out, so the whole answer has a window too.
ReceivedAnswer receiveAnswer(int fd, std::vector<char>& buffer, std::chrono::milliseconds window) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + window;
    ReceivedAnswer answer;
    while (answer.length < buffer.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || !WaitReadable(fd, left)) {
            return answer;
        }
        const long received = ::recv(fd, buffer.data() + answer.length, buffer.size() - answer.length, 0);
        if (received <= 0) {
            answer.closedByRelay = received == 0;
            return answer;
        }
        answer.length += static_cast<std::size_t>(received);
    }
    return answer;
}

}  // namespace

int ParseRelayAnswer(std::string_view answer, bool closedByRelay, DeviceTable& table, Log& log) {
    std::vector<char> plain(kPacketBufferSize);
    const std::size_t decoded = DecodeDiscoveryPayload(answer, plain.data(), plain.size());
    std::size_t length = std::min(answer.size(), plain.size());
    if (!closedByRelay || answer.size() >= kPacketBufferSize) {
        // The answer may end inside a text: only texts that arrived whole, each with its NUL, are read,
        // so no device is stored with a shortened field.
        const std::string_view texts(plain.data(), decoded);
        const std::size_t lastNul = texts.rfind('\0');
        length = lastNul == std::string_view::npos ? 0 : lastNul + 1;
    }
    return ParserPlainPkg(plain.data(), length, table, log);
}

int RunTcpRelaySearch(const std::string& relayAddress, const TcpRelayOptions& options,
                      const FamilyWord& family, DeviceTable& table, Log& log) {
    const std::uint32_t address = ParseDottedAddress(relayAddress).value_or(0xFFFFFFFFu);
    SocketHandle socket;
    const TcpConnectStatus status = ConnectTcp(address, options.port, options.limit, socket);
    if (status != TcpConnectStatus::kConnected) {
        log.append(status == TcpConnectStatus::kSocketFailed ? "CREATE SOCKET ERROR" : "CONNECT ERROR");
        return 0;
    }
    std::string payload;
    if (BuildDiscoveryPacket(kFlagRelayedSearch, nullptr, payload, family, log) == 0 &&
        !SendAll(socket.fd(), payload)) {
        log.append("SEND ERROR");
    }
    std::this_thread::sleep_for(options.pause);
    if (!WaitReadable(socket.fd(), options.limit)) {
        log.append("RECV TIMEOUT");
        return 0;
    }
    std::vector<char> received(kPacketBufferSize, 0);
    const ReceivedAnswer answer = receiveAnswer(socket.fd(), received, options.limit);
    return ParseRelayAnswer(std::string_view(received.data(), answer.length), answer.closedByRelay, table,
                            log);
}

}  // namespace nodequest
