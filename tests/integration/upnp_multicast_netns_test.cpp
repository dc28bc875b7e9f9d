// The UPnP search over real multicast: a child process takes a network namespace of its own with one
// veth pair, starts simulated cameras on one end and searches through the SSDP group on every adapter the
// host enumeration finds there. Needs root; skips otherwise.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <map>
#include <thread>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>

#include "discovery/http_description_fetcher.h"
#include "discovery/ssdp_device_finder.h"
#include "integration/upnp_sim_fleet.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

// A veth pair: the workstation's adapter nq0 and the cameras' link nq1.
constexpr const char* kSetup =
    "ip link set lo up && ip link add nq0 type veth peer name nq1 && ip addr add 10.77.0.1/24 dev nq0 && "
    "ip addr add 10.77.0.2/24 dev nq1 && ip addr add 10.77.0.3/24 dev nq1 && ip addr add 10.77.0.4/24 dev "
    "nq1 && "
    "ip link set nq0 up && ip link set nq1 up";

// The fleet every test here searches for.
void startCameras(UpnpSimFleet& fleet) {
    fleet.add("10.77.0.2", axisCamera("Door", "http://10.77.0.2:8080/"));
    fleet.add("10.77.0.3", vivotekCamera("FD8134 (Lobby)", "http://10.77.0.3/"));
    fleet.add("10.77.0.4", otherMakerCamera());
}

// Runs `work` in a child process inside a namespace of its own and returns what it wrote; skips the test
// without root or without veth support.
std::optional<std::string> runInNamespace(const std::function<std::string()>& work) {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::unshare(CLONE_NEWNET) != 0 || std::system(kSetup) != 0) {
            ::_exit(3);
        }
        const std::string found = work();
        const bool written =
            ::write(channel[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    std::string found;
    char buffer[4096];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof(buffer))) > 0;) {
        found.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 3) {
        return std::nullopt;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return found;
}

TEST(UpnpMulticast, SearchThroughTheGroupFindsEveryCameraOnce) {
    const std::optional<std::string> found = runInNamespace([] {
        UpnpSimFleet fleet(true);
        startCameras(fleet);
        Log log;
        SsdpSearchOptions options;  // every adapter, the SSDP group and port
        options.searchTime = 600ms;
        SsdpDeviceFinder finder(options, std::make_shared<HttpDescriptionFetcher>(), log, 1000ms);
        std::vector<std::string> names;
        for (const UpnpEntry& entry : finder.findRootDevices()) {
            names.push_back(entry.text(kUpnpManufacturerName) + "|" + entry.text(kUpnpFriendlyName) + "\n");
        }
        std::sort(names.begin(), names.end());
        return std::accumulate(names.begin(), names.end(), std::string());
    });
    if (!found) {
        GTEST_SKIP() << "needs root and a network namespace with a veth pair";
    }
    EXPECT_EQ(*found,
              "AXIS|AXIS P1346 - 00408C123456\n"
              "Acme Surveillance|Acme (Hall)\n"
              "Vivotek Inc.|FD8134 (Lobby)\n");
}

// The simulator program starts the cameras its fleet file names, and a UPnP search finds them.
TEST(UpnpMulticast, DevsimProgramServesTheFleetFilesCameras) {
    const std::optional<std::string> found = runInNamespace([] {
        const std::string fleetFile = "/tmp/nodequest-upnp-fleet-" + std::to_string(::getpid()) + ".json";
        std::FILE* file = std::fopen(fleetFile.c_str(), "w");
        std::fputs(R"json({"devices": [], "cameras": [
            {"address": "10.77.0.2", "manufacturer": "AXIS", "friendlyName": "AXIS Q1615 - Gate"},
            {"address": "10.77.0.3", "manufacturer": "Vivotek Inc.", "friendlyName": "FD9367 (Yard)"}]})json",
                   file);
        std::fclose(file);
        const pid_t devsim = ::fork();
        if (devsim == 0) {
            ::execl(NODEQUEST_DEVSIM_PATH, NODEQUEST_DEVSIM_PATH, "--fleet", fleetFile.c_str(), "--bind",
                    "10.77.0.2", "--no-relay", "--upnp", "--log", "/dev/null", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(500ms);
        std::string output;
        FILE* pipe = ::popen((std::string(NODEQUEST_CLI_PATH) + " upnp --format json").c_str(), "r");
        char buffer[4096];
        for (std::size_t count; pipe && (count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, count);
        }
        if (pipe) {
            ::pclose(pipe);
        }
        ::kill(devsim, SIGTERM);
        ::waitpid(devsim, nullptr, 0);
        std::remove(fleetFile.c_str());
        return output;
    });
    if (!found) {
        GTEST_SKIP() << "needs root and a network namespace with a veth pair";
    }
    const nlohmann::json entries = nlohmann::json::parse(*found, nullptr, false);
    ASSERT_TRUE(entries.is_array()) << *found;
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry.at("Friendlyname"));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AXIS Q1615 - Gate", "FD9367 (Yard)"}));
}

// The search command adds the kept cameras' rows after its own, marked as UPnP rows.
TEST(UpnpMulticast, SearchCommandAddsTheCameraRows) {
    const std::optional<std::string> found = runInNamespace([] {
        UpnpSimFleet fleet(true);
        startCameras(fleet);
        std::string output;
        FILE* pipe =
            ::popen((std::string(NODEQUEST_CLI_PATH) + " search --delay short --upnp --sort IP --format json")
                        .c_str(),
                    "r");
        char buffer[4096];
        for (std::size_t count; pipe && (count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, count);
        }
        if (pipe) {
            ::pclose(pipe);
        }
        return output;
    });
    if (!found) {
        GTEST_SKIP() << "needs root and a network namespace with a veth pair";
    }
    const nlohmann::json rows = nlohmann::json::parse(*found, nullptr, false);
    ASSERT_TRUE(rows.is_array()) << *found;
    ASSERT_EQ(rows.size(), 2u) << *found;
    std::map<std::string, std::string> seriesByAddress;
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("source"), "upnp");
        EXPECT_EQ(row.at("mac"), "NULL");
        seriesByAddress[row.at("ip")] = row.at("proj");
    }
    // The camera rows come after the search, in the order the engine lists them.
    EXPECT_EQ(seriesByAddress, (std::map<std::string, std::string>{{"10.77.0.2", "Axis 200 Series"},
                                                                   {"10.77.0.3", "VivoTek 7000 Series"}}));
}

// The command line's upnp command lists the kept cameras, or with --all every root device.
TEST(UpnpMulticast, CommandLineListsCameras) {
    const std::optional<std::string> found = runInNamespace([] {
        UpnpSimFleet fleet(true);
        startCameras(fleet);
        std::string output;
        for (const char* arguments : {" upnp --format json", " upnp --all --format json"}) {
            FILE* pipe = ::popen((std::string(NODEQUEST_CLI_PATH) + arguments).c_str(), "r");
            char buffer[4096];
            for (std::size_t count; pipe && (count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
                output.append(buffer, count);
            }
            if (pipe) {
                ::pclose(pipe);
            }
            output += "\x1e";
        }
        return output;
    });
    if (!found) {
        GTEST_SKIP() << "needs root and a network namespace with a veth pair";
    }
    const std::size_t split = found->find('\x1e');
    ASSERT_NE(split, std::string::npos);
    const nlohmann::json kept = nlohmann::json::parse(found->substr(0, split));
    const nlohmann::json all = nlohmann::json::parse(found->substr(split + 1, found->size() - split - 2));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(all.size(), 3u);
    std::vector<std::string> makers;
    for (const auto& entry : kept) {
        makers.push_back(entry.at("ManufacturerName"));
        EXPECT_EQ(entry.size(), kUpnpTextCount);
    }
    std::sort(makers.begin(), makers.end());
    EXPECT_EQ(makers, (std::vector<std::string>{"AXIS", "Vivotek Inc."}));
}

}  // namespace
}  // namespace nodequest
