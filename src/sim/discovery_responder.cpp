#include "sim/discovery_responder.h"

#include <chrono>

#include "platform/datagram_routing.h"
#include "platform/ipv4.h"
#include "sim/request_flag.h"
#include "sim/setup_handler.h"

namespace nodequest::sim {
namespace {

bool isLoopback(std::uint32_t address) {
    return DottedAddressText(address).rfind("127.", 0) == 0;
}

// Sends from the given source address; the system picks one when that address is not local.
void sendFrom(int fd, const std::string& source, const DatagramSource& to, const std::string& payload) {
    if (const auto address = ParseDottedAddress(source)) {
        SendDatagramFrom(fd, *address, to.address, to.port, payload);
    } else {
        SendDatagramTo(fd, to.address, to.port, payload);
    }
}

}  // namespace

DiscoveryResponder::DiscoveryResponder(const Fleet& fleet, ResponderOptions options, Log& log)
    : m_fleet(fleet), m_options(std::move(options)), m_log(log) {}

bool DiscoveryResponder::start() {
    SocketHandle socket = OpenDatagramSocket();
    const std::uint32_t address = ParseDottedAddress(m_options.bindAddress).value_or(kAnyAddress);
    if (!socket.valid() || !AllowAddressReuse(socket.fd()) || !AllowBroadcast(socket.fd()) ||
        !BindToAddress(socket.fd(), address, m_options.devicePort)) {
        m_log.printf("discovery responder: cannot bind %s:%d: %s\n", m_options.bindAddress.c_str(),
                     m_options.devicePort, LastSocketError().c_str());
        socket.close();
        return false;
    }
    EnlargeSendBuffer(socket.fd());
    m_fd = socket.fd();
    m_service.start(std::move(socket), [this](int fd) { receive(fd); });
    return true;
}

void DiscoveryResponder::stop() {
    m_service.stop();
}

void DiscoveryResponder::receive(int fd) {
    static thread_local std::vector<char> buffer(kPacketBufferSize);
    DatagramSource from;
    const long length = ReceiveDatagram(fd, buffer.data(), buffer.size(), &from);
    if (length > 0) {
        handle(std::string(buffer.data(), static_cast<std::size_t>(length)), from);
    }
}

Fleet DiscoveryResponder::fleet() const {
    std::lock_guard lock(m_fleetMutex);
    return m_fleet;
}

void DiscoveryResponder::handle(const std::string& datagram, const DatagramSource& from) {
    const std::string sender = DottedAddressText(from.address);
    const auto flag = RequestFlag(datagram);
    const bool known =
        flag && (*flag == kFlagSearch || *flag == kFlagRelayedSearch || *flag == kFlagNetworkSetup);
    if (!known) {
        ++m_datagramsIgnored;
        m_log.printf("discovery responder: ignored %zu bytes from %s:%d\n", datagram.size(), sender.c_str(),
                     from.port);
        return;
    }
    m_log.printf("discovery responder: flag %02d %s from %s:%d\n", *flag,
                 *flag == kFlagNetworkSetup ? "setup" : "search", sender.c_str(), from.port);
    const DatagramSource to{isLoopback(from.address) ? from.address : kLimitedBroadcast, m_options.toolPort};
    if (*flag == kFlagNetworkSetup) {
        answerSetup(datagram, to);
    } else {
        answerSearch(to);
    }
}

void DiscoveryResponder::answerSearch(const DatagramSource& to) {
    std::lock_guard lock(m_fleetMutex);
    for (const auto& device : m_fleet.devices) {
        sendFrom(m_fd, device.address, to, DeviceAnswerPayload(device, m_fleet));
    }
    ++m_searchesAnswered;
}

void DiscoveryResponder::answerSetup(const std::string& datagram, const DatagramSource& to) {
    std::vector<char> plain(kPacketBufferSize);
    DecodeDiscoveryPayload(datagram, plain.data(), plain.size());
    std::lock_guard lock(m_fleetMutex);
    const auto handling = HandleSetupRequest(plain.data(), m_fleet);
    if (!handling) {
        m_log.printf("discovery responder: setup request for no device of this fleet\n");
        return;
    }
    static constexpr const char* kVerdicts[] = {"applied", "ErrorIDPW", "ErrorCmd"};
    const SimDevice& device = m_fleet.devices[handling->deviceIndex];
    m_log.printf("discovery responder: setup of %s %s\n", std::string(fieldText(device.record.mac)).c_str(),
                 kVerdicts[handling->verdict]);
    sendFrom(m_fd, device.address, to, EncodePlainTexts(handling->answerText + '\0'));
    ++m_setupsHandled;
}

}  // namespace nodequest::sim
