#include "deviceops/device_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "integration/cgi_fleet.h"
#include "sim/fault_peer.h"

namespace nodequest {
namespace {

using sim::CgiAuthMode;
using sim::CgiDeviceConfig;
using testing_support::CgiFleet;

constexpr const char* kParamPath = "/cgi-bin/admin/param.cgi?action=list&group=Properties.Firmware.Version";
constexpr const char* kListinfoPath = "/cgi-bin/listinfo.cgi?query=version";

struct CommandCase {
    const char* name;
    std::function<void(CgiDeviceConfig&)> configure;
    const char* password;
    std::function<std::string(const DeviceLink&)> command;
    const char* expected;
    std::vector<std::string> expectedTargets;  // request targets the device saw, in order
};

std::string targetOf(const std::string& request) {
    const std::size_t first = request.find(' ');
    return request.substr(first + 1, request.find(' ', first + 1) - first - 1);
}

class DeviceCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(DeviceCommandTest, GivesTheResultTextDownItsPath) {
    const CommandCase& c = GetParam();
    CgiFleet fleet;
    CgiDeviceConfig config;
    config.firmware = "V3.2.1";
    c.configure(config);
    auto& device = fleet.add(config);
    EXPECT_EQ(c.command(fleet.link(device, c.password)), c.expected);
    std::vector<std::string> targets;
    for (const auto& request : device.requests()) {
        targets.push_back(targetOf(request));
    }
    EXPECT_EQ(targets, c.expectedTargets);
}

const auto kAsIs = [](CgiDeviceConfig&) {};

INSTANTIATE_TEST_SUITE_P(
    Paths, DeviceCommandTest,
    ::testing::Values(
        CommandCase{"FirmwareThroughDigestRetry",
                    kAsIs,
                    "9317",
                    QueryFirmwareVersion,
                    "V3.2.1\r",
                    {kParamPath, kParamPath}},
        CommandCase{"FirmwareWithBasicOnly",
                    [](CgiDeviceConfig& c) { c.auth = CgiAuthMode::Basic; },
                    "9317",
                    QueryFirmwareVersion,
                    "V3.2.1\r",
                    {kParamPath}},
        CommandCase{"FirmwareFromASlowDevice",
                    [](CgiDeviceConfig& c) { c.answerDelay = std::chrono::milliseconds(700); },
                    "9317",
                    QueryFirmwareVersion,
                    "V3.2.1\r",
                    {kParamPath, kParamPath}},
        CommandCase{"FirmwareListinfoFallback",
                    [](CgiDeviceConfig& c) { c.unavailablePaths.insert(kParamPath); },
                    "9317",
                    QueryFirmwareVersion,
                    "V3.2.1\r",
                    {kParamPath, kListinfoPath, kListinfoPath}},
        CommandCase{"FirmwareListinfoAlsoBusy",
                    [](CgiDeviceConfig& c) {
                        c.unavailablePaths.insert(kParamPath);
                        c.unavailablePaths.insert(kListinfoPath);
                    },
                    "9317",
                    QueryFirmwareVersion,
                    "unknown",
                    {kParamPath, kListinfoPath}},
        CommandCase{"FirmwareWrongPassword",
                    kAsIs,
                    "wrong",
                    QueryFirmwareVersion,
                    "Unauthorized",
                    {kParamPath, kParamPath}},
        CommandCase{"FirmwareBasicDeviceWrongPasswordNoRetry",
                    [](CgiDeviceConfig& c) { c.auth = CgiAuthMode::Basic; },
                    "wrong",
                    QueryFirmwareVersion,
                    "Unauthorized",
                    {kParamPath}},
        CommandCase{"FirmwareRefused",
                    [](CgiDeviceConfig& c) { c.refuseConnections = true; },
                    "9317",
                    QueryFirmwareVersion,
                    "unknown",
                    {}},
        CommandCase{"RestartOk",
                    kAsIs,
                    "9317",
                    RestartDevice,
                    "Reboot OK",
                    {"/cgi-bin/admin/restart.cgi", "/cgi-bin/admin/restart.cgi"}},
        CommandCase{"RestartFallback",
                    [](CgiDeviceConfig& c) { c.unavailablePaths.insert("/cgi-bin/admin/restart.cgi"); },
                    "9317",
                    RestartDevice,
                    "Reboot OK",
                    {"/cgi-bin/admin/restart.cgi", "/cgi-bin/reboot.cgi", "/cgi-bin/reboot.cgi"}},
        CommandCase{"RestartFallbackBusyToo",
                    [](CgiDeviceConfig& c) {
                        c.unavailablePaths.insert("/cgi-bin/admin/restart.cgi");
                        c.unavailablePaths.insert("/cgi-bin/reboot.cgi");
                    },
                    "9317",
                    RestartDevice,
                    "Send Command",
                    {"/cgi-bin/admin/restart.cgi", "/cgi-bin/reboot.cgi"}},
        CommandCase{"RestartFallbackUnauthorized",
                    [](CgiDeviceConfig& c) { c.unavailablePaths.insert("/cgi-bin/admin/restart.cgi"); },
                    "wrong",
                    RestartDevice,
                    "Unauthorized",
                    {"/cgi-bin/admin/restart.cgi", "/cgi-bin/reboot.cgi", "/cgi-bin/reboot.cgi"}},
        CommandCase{"RestartUnauthorized",
                    kAsIs,
                    "wrong",
                    RestartDevice,
                    "Unauthorized",
                    {"/cgi-bin/admin/restart.cgi", "/cgi-bin/admin/restart.cgi"}},
        CommandCase{"RestartRefused",
                    [](CgiDeviceConfig& c) { c.refuseConnections = true; },
                    "9317",
                    RestartDevice,
                    "Send Command",
                    {}},
        CommandCase{"DefaultOk",
                    kAsIs,
                    "9317",
                    FactoryDefaultDevice,
                    "Default OK",
                    {"/cgi-bin/admin/factorydefault.cgi", "/cgi-bin/admin/factorydefault.cgi"}},
        CommandCase{
            "DefaultFallback",
            [](CgiDeviceConfig& c) { c.unavailablePaths.insert("/cgi-bin/admin/factorydefault.cgi"); },
            "9317",
            FactoryDefaultDevice,
            "Default OK",
            {"/cgi-bin/admin/factorydefault.cgi", "/cgi-bin/partialdefault.cgi",
             "/cgi-bin/partialdefault.cgi"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nodequest

namespace nodequest {
namespace {

// What the grid's tooltip says when a version read gives none: each cause in the operator's words.
struct NoVersionCase {
    const char* name;
    std::function<std::string(CgiFleet&, std::unique_ptr<sim::FaultPeer>&)> port;  // where the device is
    const char* expectedText;
    const char* reasonPart;
};

class NoVersionReasonTest : public ::testing::TestWithParam<NoVersionCase> {};

std::string faultPeerPort(std::unique_ptr<sim::FaultPeer>& peer, sim::PeerFault fault, std::string answer) {
    peer = std::make_unique<sim::FaultPeer>(sim::FaultPeerConfig{"127.0.0.1", 0, fault, std::move(answer),
                                                                 std::chrono::milliseconds(1000), 0, 'x'});
    EXPECT_TRUE(peer->start());
    return std::to_string(peer->port());
}

TEST_P(NoVersionReasonTest, SaysWhyTheReadGaveNoVersion) {
    const NoVersionCase& c = GetParam();
    CgiFleet fleet;
    std::unique_ptr<sim::FaultPeer> peer;
    ExchangeForm form = CommandWorkerForm();
    form.silentWaitLimit = 2;
    form.connectAttempts = 1;
    Log log;
    const DeviceLink link{"127.0.0.1", c.port(fleet, peer), "Admin", "9317", form, &log};
    const FirmwareReading reading = ReadFirmwareVersion(link);
    EXPECT_EQ(reading.text, c.expectedText);
    EXPECT_NE(reading.reason.find(c.reasonPart), std::string::npos) << reading.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, NoVersionReasonTest,
    ::testing::Values(NoVersionCase{"Refused",
                                    [](CgiFleet& fleet, std::unique_ptr<sim::FaultPeer>&) {
                                        CgiDeviceConfig config;
                                        config.refuseConnections = true;
                                        return std::to_string(fleet.add(config).port());
                                    },
                                    "unknown", "connection refused: nothing listens on port"},
                      NoVersionCase{"Silent",
                                    [](CgiFleet&, std::unique_ptr<sim::FaultPeer>& peer) {
                                        return faultPeerPort(peer, sim::PeerFault::kSilent, "");
                                    },
                                    "unknown", "took the connection but sent no reply"},
                      NoVersionCase{
                          "OtherWebServer",
                          [](CgiFleet&, std::unique_ptr<sim::FaultPeer>& peer) {
                              return faultPeerPort(peer, sim::PeerFault::kFlood,
                                                   "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                          },
                          "unknown", "not a device web interface: it answered \"HTTP/1.1 404 Not Found\""},
                      NoVersionCase{"WrongPassword",
                                    [](CgiFleet& fleet, std::unique_ptr<sim::FaultPeer>&) {
                                        CgiDeviceConfig config;
                                        config.rejectCredentials = true;
                                        return std::to_string(fleet.add(config).port());
                                    },
                                    "Unauthorized", "refused the user name and password"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirmwareReading, AVersionNeedsNoReason) {
    CgiFleet fleet;
    CgiDeviceConfig config;
    config.firmware = "V4.0.2";
    const FirmwareReading reading = ReadFirmwareVersion(fleet.link(fleet.add(config)));
    EXPECT_EQ(reading.text, "V4.0.2\r");
    EXPECT_EQ(reading.reason, "");
}

}  // namespace
}  // namespace nodequest
