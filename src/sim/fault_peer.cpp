#include "sim/fault_peer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/connection_io.h"
#include "platform/ipv4.h"
#include "platform/listening_socket.h"
#include "sim/tcp_listener.h"

namespace nodequest::sim {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr std::size_t kFillerChunk = 64 * 1024;

}  // namespace

bool FaultPeer::start() {
    SocketHandle socket = BindSocket(
        kStreamSocket, ParseDottedAddress(m_config.address).value_or(*ParseDottedAddress("127.0.0.1")),
        m_config.port);
    m_port = socket.valid() && StartListening(socket, 16) ? LocalPort(socket) : 0;
    if (m_port == 0) {
        return false;
    }
    m_listener = std::move(socket);
    m_thread = std::thread([this] { serve(); });
    return true;
}

void FaultPeer::stop() {
    StopServing(m_stopping, m_thread, m_listener);
}

void FaultPeer::serve() {
    while (!m_stopping.load()) {
        if (!WaitReadable(m_listener.fd(), kPoll)) {
            continue;
        }
        const SocketHandle client = AcceptConnection(m_listener.fd());
        if (client.valid()) {
            ++m_connections;
            handle(client.fd());
        }
    }
}

void FaultPeer::handle(int client) {
    ReadRequest(client, std::chrono::milliseconds(200), 1 << 16, [](const std::string& request) {
        return request.find("\r\n\r\n") != std::string::npos || (!request.empty() && request.back() == '=');
    });
    const std::string& answer = m_config.answer;
    switch (m_config.fault) {
        case PeerFault::kSilent:
            holdUntilStopped(client);
            return;
        case PeerFault::kTrickle:
            for (std::size_t at = 0; at < answer.size() && !m_stopping.load(); ++at) {
                if (!sendSome(client, &answer[at], 1)) {
                    return;
                }
                std::this_thread::sleep_for(m_config.interval);
            }
            sendFiller(client, std::numeric_limits<std::size_t>::max(), m_config.interval);
            return;
        case PeerFault::kReset:
            sendSome(client, answer.data(), answer.size() / 2);
            ResetOnClose(client);
            return;
        case PeerFault::kFlood:
            if (sendSome(client, answer.data(), answer.size())) {
                sendFiller(client, m_config.floodBytes, std::chrono::milliseconds(0));
            }
            return;
        case PeerFault::kHoldOpen:
            if (sendSome(client, answer.data(), answer.size())) {
                holdUntilStopped(client);
            }
            return;
        case PeerFault::kEndless:
            if (sendSome(client, answer.data(), answer.size())) {
                sendFiller(client, std::numeric_limits<std::size_t>::max(), std::chrono::milliseconds(0));
            }
            return;
    }
}

// Sends all bytes unless the client goes away or the peer stops; false then.
bool FaultPeer::sendSome(int client, const char* data, std::size_t count) {
    while (count > 0) {
        if (m_stopping.load() || PeerHasGone(client)) {
            return false;
        }
        if (!WaitWritable(client, kPoll)) {
            continue;
        }
        const long sent = SendWithoutWaiting(client, data, count);
        if (sent == SocketHandle::kWouldBlock) {
            continue;
        }
        if (sent < 0) {
            return false;
        }
        data += sent;
        count -= static_cast<std::size_t>(sent);
        m_bytesSent += static_cast<std::size_t>(sent);
    }
    return true;
}

void FaultPeer::sendFiller(int client, std::size_t count, std::chrono::milliseconds pause) {
    const std::size_t chunk = pause.count() > 0 ? 1 : kFillerChunk;
    const std::vector<char> filler(chunk, m_config.filler);
    while (count > 0) {
        const std::size_t now = std::min(count, chunk);
        if (!sendSome(client, filler.data(), now)) {
            return;
        }
        count -= now;
        std::this_thread::sleep_for(pause);
    }
}

void FaultPeer::holdUntilStopped(int client) {
    while (!m_stopping.load() && !PeerHasGone(client)) {
        std::this_thread::sleep_for(kPoll);
    }
}

}  // namespace nodequest::sim
