/*
 * Answers relayed searches on a TCP port. Each connection's Base64 request is read, its flag is
 * taken with RequestFlag, and only flag 02 gets the whole fleet's answer payload.
 */
#include "sim/relay_tcp_server.h"

#include "sim/request_flag.h"

namespace nodequest::sim {
namespace {

constexpr std::chrono::milliseconds kRequestWait{2000};

}  // namespace

bool RelayTcpServer::start(const std::string& address, int port) {
    return m_listener.start(
        address, port, [this](int connection) { serve(connection); }, m_log);
}

void RelayTcpServer::serve(int connection) {
    // A request is one Base64 text, complete once it holds whole four-character groups.
    const std::string request =
        ReadRequest(connection, kRequestWait, kPacketBufferSize,
                    [](const std::string& text) { return !text.empty() && text.size() % 4 == 0; });
    // A payload with no readable flag compares unequal and is ignored like any other flag, with
    // nothing sent back.
    const auto flag = RequestFlag(request);
    if (flag != kFlagRelayedSearch) {
        m_log.printf("tcp relay: ignored a request of %zu bytes\n", request.size());
        return;
    }
    m_log.printf("tcp relay: flag 02 request, answering %zu devices\n", m_fleet.devices.size());
    SendAll(connection, FleetAnswerPayload(m_fleet));
    // Only answered requests are counted.
    ++m_answered;
}

}  // namespace nodequest::sim
