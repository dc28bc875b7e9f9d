#include "deviceops/orva_thread.h"

#include "deviceops/api_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>

#include "integration/blackhole_port.h"
#include "integration/cgi_fleet.h"

namespace nodequest {
namespace {

using Clock = std::chrono::steady_clock;
using sim::CgiDeviceConfig;
using testing_support::BlackholePort;
using testing_support::CgiFleet;

struct Arrival {
    std::vector<std::string> texts;
    double seconds;
};

// Runs an operation and records when each row's result arrived.
std::map<int, Arrival> runOperation(std::vector<DeviceJob> jobs, OperationSettings settings, Log& log) {
    std::mutex mutex;
    std::map<int, Arrival> arrivals;
    bool finished = false;
    const auto start = Clock::now();
    COrvaThread coordinator(
        std::move(jobs), std::move(settings), log,
        [&](const DeviceResult& result) {
            std::lock_guard lock(mutex);
            arrivals[result.row] = {result.texts,
                                    std::chrono::duration<double>(Clock::now() - start).count()};
        },
        [&] { finished = true; });
    coordinator.wait();
    EXPECT_TRUE(coordinator.done());
    EXPECT_TRUE(finished);
    return arrivals;
}

DeviceJob jobFor(int row, int port, int kind) {
    return DeviceJob{row, "127.0.0.1", std::to_string(port), "mac", kind, {}, {}};
}

TEST(COrvaThread, DeliversEachDevicesResultsToItsRow) {
    CgiFleet fleet;
    CgiDeviceConfig config;
    config.firmware = "V7";
    config.pages["/cgi-bin/a.cgi"] = "a=1\r\n";
    auto& device = fleet.add(config);
    CgiDeviceConfig busy;
    busy.unavailablePaths.insert("/cgi-bin/admin/restart.cgi");
    auto& busyDevice = fleet.add(busy);
    OperationSettings settings;
    settings.credentials = {"Admin", "9317"};
    settings.commands = {{"A", "/cgi-bin/a.cgi", "a=", ""}};
    settings.pollInterval = std::chrono::milliseconds(20);
    auto arrivals =
        runOperation({jobFor(1, device.port(), kWorkerFirmware), jobFor(2, busyDevice.port(), kWorkerRestart),
                      jobFor(3, device.port(), kWorkerConfigQuery),
                      jobFor(4, device.port(), kWorkerFactoryDefault), jobFor(5, device.port(), 9)},
                     settings, fleet.log());
    EXPECT_EQ(arrivals[1].texts, std::vector<std::string>{"V7\r"});
    EXPECT_EQ(arrivals[2].texts, std::vector<std::string>{"Reboot OK"});
    EXPECT_EQ(arrivals[3].texts, std::vector<std::string>{"1\r"});
    EXPECT_EQ(arrivals[4].texts, std::vector<std::string>{"Default OK"});
    EXPECT_TRUE(arrivals[5].texts.empty());  // an unknown kind ends without a result
    EXPECT_FALSE(fleet.log().contains("9317"));
    EXPECT_TRUE(fleet.log().contains("IP:127.0.0.1, Username:Admin, PW:***, In COrvaThread_this\r\n"));
}

TEST(COrvaThread, ApiWorkersGetTheirNumberedCommands) {
    CgiFleet fleet;
    std::vector<DeviceJob> jobs;
    for (int row = 1; row <= 3; ++row) {
        CgiDeviceConfig config;
        config.pages["/cgi-bin/set.cgi?ch=" + std::to_string(4 + row)] = "OK\r\n";
        auto& device = fleet.add(config);
        DeviceJob job = jobFor(row, device.port(), kWorkerApi);
        job.apiCommand = ApiCommandForRow("cgi-bin/set.cgi?ch=%d", 5, ApiNumbering::Increment, row);
        jobs.push_back(job);
    }
    OperationSettings settings;
    settings.credentials = {"Admin", "9317"};
    auto arrivals = runOperation(jobs, settings, fleet.log());
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(arrivals[row].texts, std::vector<std::string>{"Send API Cmd OK"}) << row;
    }
}

// The real waits: a device that never answers the connection and one that accepts and stays silent each
// end after about 5.5 s, side by side, while a healthy device's result arrives at once.
TEST(COrvaThread, UnreachableAndSilentDevicesEndInAboutFiveAndAHalfSeconds) {
    CgiFleet fleet;
    auto& healthy = fleet.add();
    CgiDeviceConfig silentConfig;
    silentConfig.silent = true;
    auto& silent = fleet.add(silentConfig);
    BlackholePort unreachable;
    OperationSettings settings;
    settings.credentials = {"Admin", "9317"};
    auto arrivals =
        runOperation({jobFor(1, healthy.port(), kWorkerFirmware), jobFor(2, silent.port(), kWorkerFirmware),
                      jobFor(3, unreachable.port(), kWorkerFirmware)},
                     settings, fleet.log());
    EXPECT_LT(arrivals[1].seconds, 1.0);
    EXPECT_EQ(arrivals[2].texts, std::vector<std::string>{"unknown"});
    EXPECT_NEAR(arrivals[2].seconds, 5.5, 0.6);
    EXPECT_EQ(silent.requests().size(), 1u);
    EXPECT_EQ(arrivals[3].texts, std::vector<std::string>{"unknown"});
    EXPECT_GT(arrivals[3].seconds, 4.9);
    EXPECT_LT(arrivals[3].seconds, 6.1);
    EXPECT_TRUE(fleet.log().contains("connect timeout."));
}

}  // namespace
}  // namespace nodequest
