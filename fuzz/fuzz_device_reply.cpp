// A device's HTTP reply as the command workers read it. A loopback peer answers every request with the
// input after its first line; each worker classifies what it got, and the first line is the reply
// filter of a configuration query.
#include "deviceops/api_command.h"
#include "deviceops/config_query.h"
#include "deviceops/device_commands.h"
#include "deviceops/login_restart.h"
#include "fuzz_input.h"
#include "replying_peer.h"

using namespace nodequest;

namespace {

DeviceLink linkTo(const std::string& address, Log& log) {
    ExchangeForm form = CommandWorkerForm();
    form.wait = std::chrono::milliseconds(20);
    form.connectAttempts = 1;
    form.pauseAfterLastAttempt = std::chrono::milliseconds(0);
    return DeviceLink{address, std::to_string(fuzz::kPeerPort), "admin", "secret", form, &log};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::ReplyingPeer peer;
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
