// A device's HTTP reply as the command workers read it. A loopback peer answers every request with the
// input after its first line; each worker classifies what it got, and the first line is the reply
// filter of a configuration query.
#include <unistd.h>

#include <mutex>

#include "deviceops/api_command.h"
#include "deviceops/config_query.h"
#include "deviceops/device_commands.h"
#include "deviceops/login_restart.h"
#include "fuzz_input.h"
#include "platform/socket_handle.h"
#include "sim/tcp_listener.h"

using namespace nodequest;

namespace {

constexpr int kPeerPort = 18081;

class ReplyingPeer {
  public:
    ReplyingPeer()
        : m_address("127.12." + std::to_string((::getpid() >> 8) & 0xFF) + "." +
                    std::to_string((::getpid() & 0xFF) | 1)) {
        fuzz::Require(m_listener.start(
            m_address, kPeerPort, [this](int fd) { answer(fd); }, m_log));
    }

    void setReply(std::string_view reply) {
        std::lock_guard lock(m_mutex);
        m_reply = reply;
    }
    const std::string& address() const { return m_address; }

  private:
    void answer(int fd) {
        sim::ReadRequest(fd, std::chrono::milliseconds(200), 1 << 16, [](const std::string& request) {
            return request.find("\r\n\r\n") != std::string::npos;
        });
        std::lock_guard lock(m_mutex);
        SendAll(fd, m_reply);
    }

    std::string m_address;
    Log m_log;
    std::mutex m_mutex;
    std::string m_reply;
    sim::TcpListener m_listener;
};

DeviceLink linkTo(const std::string& address, Log& log) {
    ExchangeForm form = CommandWorkerForm();
    form.wait = std::chrono::milliseconds(20);
    form.connectAttempts = 1;
    form.pauseAfterLastAttempt = std::chrono::milliseconds(0);
    return DeviceLink{address, std::to_string(kPeerPort), "admin", "secret", form, &log};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ReplyingPeer peer;
    const auto [filter, reply] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    peer.setReply(reply);
    Log log;
    const DeviceLink link = linkTo(peer.address(), log);
    QueryFirmwareVersion(link);
    RestartDevice(link);
    FactoryDefaultDevice(link);
    LoginRestartDevice(link);
    SendApiCommand(link, "cgi-bin/admin/setparam.cgi?network_http_port=80");
    const std::vector<CommandSection> commands{
        {"Date", "/cgi-bin/admin/date.cgi", std::string(filter), "None"}};
    fuzz::Require(QueryConfiguration(link, commands).size() == commands.size());
    fuzz::Require(ConfigValue(reply, filter).size() <= 255);
    // The API worker logs the reply it got; the password must not reach the log any other way.
    fuzz::Require(!log.contains("secret") || reply.find("secret") != std::string_view::npos);
    return 0;
}
