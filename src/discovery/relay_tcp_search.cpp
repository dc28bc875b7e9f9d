#include "discovery/relay_tcp_search.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/ipv4.h"
#include "platform/socket_handle.h"

namespace nodequest {
namespace {

struct ReceivedAnswer {
    std::size_t length = 0;
    bool closedByRelay = false;
};

// Receives until the relay closes, a read fails, the buffer is full or the window has passed: a relay
// sending a byte at a time never lets one read time out, so the whole answer has a window too.
ReceivedAnswer receiveAnswer(SocketHandle& socket, std::vector<char>& buffer,
                             std::chrono::milliseconds window) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + window;
    ReceivedAnswer answer;
    while (answer.length < buffer.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0 || !socket.waitReadable(left)) {
            return answer;
        }
        const long received = socket.receive(buffer.data() + answer.length, buffer.size() - answer.length);
        if (received == SocketHandle::kWouldBlock) {
            continue;
        }
        if (received <= 0) {
            answer.closedByRelay = received == 0;
            return answer;
        }
        answer.length += static_cast<std::size_t>(received);
    }
    return answer;
}

// Sends the whole payload, each wait for room at most `limit`; false when the relay stalls or went away.
bool sendPayload(SocketHandle& socket, std::string_view payload, std::chrono::milliseconds limit) {
    while (!payload.empty()) {
        if (!socket.waitWritable(limit)) {
            return false;
        }
        const long sent = socket.send(payload.data(), payload.size());
        if (sent == SocketHandle::kWouldBlock) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        payload.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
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
                      const FamilyWord& family, DeviceTable& table, Log& log, RelayFailure* failure) {
    RelayFailure ignored;
    RelayFailure& why = failure != nullptr ? *failure : ignored;
    why.port = options.port;
    const auto parsed = ParseDottedAddress(relayAddress);
    if (!parsed) {
        why.kind = RelayFailure::kName;
    }
    const std::uint32_t address = parsed.value_or(0xFFFFFFFFu);
    SocketHandle socket = SocketHandle::OpenStream();
    if (!socket.valid()) {
        log.append("CREATE SOCKET ERROR");
        return 0;
    }
    if (const int error = socket.connect(address, options.port, options.limit); error != 0) {
        log.append("CONNECT ERROR");
        if (why.kind == RelayFailure::kNone) {
            why = {RelayFailure::kConnect, ClassifyConnectError(error), options.port};
        }
        return 0;
    }
    std::string payload;
    if (BuildDiscoveryPacket(kFlagRelayedSearch, nullptr, payload, family, log) == 0 &&
        !sendPayload(socket, payload, options.limit)) {
        log.append("SEND ERROR");
    }
    std::this_thread::sleep_for(options.pause);
    if (!socket.waitReadable(options.limit)) {
        log.append("RECV TIMEOUT");
        why.kind = RelayFailure::kNoAnswer;
        return 0;
    }
    std::vector<char> received(kPacketBufferSize, 0);
    const ReceivedAnswer answer = receiveAnswer(socket, received, options.limit);
    if (answer.length == 0) {
        why.kind = RelayFailure::kNoAnswer;
    }
    return ParseRelayAnswer(std::string_view(received.data(), answer.length), answer.closedByRelay, table,
                            log);
}

}  // namespace nodequest
