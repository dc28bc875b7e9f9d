// A device's HTTP reply as the command workers read it. An in-process device answers every request with
// the input after its first line; each worker classifies what it got, and the first line is the reply
// filter of a configuration query.
#include "deviceops/api_command.h"
#include "deviceops/config_query.h"
#include "deviceops/device_commands.h"
#include "deviceops/login_restart.h"
#include "fuzz_input.h"
#include "replying_transport.h"

using namespace nodequest;

namespace {

DeviceLink linkTo(std::string_view reply, Log& log) {
    ExchangeForm form = CommandWorkerForm();
    form.transport = fuzz::ReplyingWith(reply);
    form.queryPause = std::chrono::milliseconds(0);
    return DeviceLink{"10.0.0.5", "80", "admin", "secret", form, &log};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [filter, reply] = fuzz::SplitFirstLine(fuzz::AsText(data, size));
    Log log;
    const DeviceLink link = linkTo(reply, log);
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
