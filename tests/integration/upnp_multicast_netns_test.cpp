// The UPnP search over real multicast: a child process takes a network namespace of its own with one
// veth pair, starts simulated cameras on one end and searches through the SSDP group on every adapter the
// host enumeration finds there. Needs root; skips otherwise.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "discovery/http_description_fetcher.h"
#include "discovery/ssdp_device_finder.h"
#include "integration/upnp_sim_fleet.h"

namespace nodequest {
namespace {

using namespace std::chrono_literals;

// A veth pair: the workstation's adapter nq0 and the cameras' link nq1.
constexpr const char* kSetup =
    "ip link set lo up && ip link add nq0 type veth peer name nq1 && ip addr add 10.77.0.1/24 dev nq0 && "
    "ip addr add 10.77.0.2/24 dev nq1 && ip addr add 10.77.0.3/24 dev nq1 && ip addr add 10.77.0.4/24 dev nq1 && "
    "ip link set nq0 up && ip link set nq1 up";

// Runs in the child, inside its namespace: the names of the kept cameras, one a line.
std::string searchInNamespace() {
    UpnpSimFleet fleet(true);
    fleet.add("10.77.0.2", axisCamera("Door", "http://10.77.0.2/"));
    fleet.add("10.77.0.3", vivotekCamera("FD8134 (Lobby)", "http://10.77.0.3/"));
    fleet.add("10.77.0.4", otherMakerCamera());
    Log log;
    SsdpSearchOptions options;  // every adapter, the SSDP group and port
    options.searchTime = 600ms;
    SsdpDeviceFinder finder(options, std::make_shared<HttpDescriptionFetcher>(), log, 1000ms);
    std::vector<std::string> names;
    for (const UpnpEntry& entry : finder.findRootDevices()) {
        names.push_back(entry.text(kUpnpManufacturerName) + "|" + entry.text(kUpnpFriendlyName));
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names) {
        text += name + "\n";
    }
    return text;
}

TEST(UpnpMulticast, SearchThroughTheGroupFindsEveryCameraOnce) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "creating a network namespace needs root";
    }
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        if (::unshare(CLONE_NEWNET) != 0 || std::system(kSetup) != 0) {
            ::_exit(3);
        }
        const std::string found = searchInNamespace();
        const bool written = ::write(channel[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(channel[1]);
    std::string found;
    char buffer[1024];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof(buffer))) > 0;) {
        found.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "no network namespace with a veth pair here";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(found,
              "AXIS|AXIS P1346 - 00408C123456\n"
              "Acme Surveillance|Acme (Hall)\n"
              "Vivotek Inc.|FD8134 (Lobby)\n");
}

}  // namespace
}  // namespace nodequest
