#include "deviceops/device_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "integration/cgi_fleet.h"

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
