// search_scale: N simulated devices answer one search at once over loopback, each from its own
// 127.1.x.y address. Prints how many were found, how long the search took beyond its fixed waits and how
// many answers the kernel dropped for want of receive-buffer room.
// Usage: search_scale [--runs R] [--mode single|multi|both] [N ...] (default 1000 4000, one run, both
// modes). As root the receive sockets force their large buffer; scripts/bench-search-stock-limit runs
// this without that right and with the stock kernel limit, as an ordinary user would.
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "ui/search_run.h"

namespace {

using namespace nodequest;
using Seconds = std::chrono::duration<double>;

constexpr const char* kToolAddress = "127.0.4.2";
constexpr const char* kFleetAddress = "127.0.4.1";

struct Mode {
    const char* name;
    bool multi;
};

struct Options {
    int runs = 1;
    std::vector<Mode> modes{{"single-adapter", false}, {"multi-adapter", true}};
    std::vector<int> sizes;
};

// The waits the schedule fixes once every answer has arrived at once: a single-adapter pass ends
// one later wait after its last answer (or at once when its store is full); a multi-adapter search
// waits out its timeouts before and after the resend.
double fixedWaits(const Mode& mode, int devices) {
    const SearchWaits waits = WaitsForDelay(DelayTime::kShort);
    if (mode.multi) {
        return 2.0 * (waits.allowedTimeouts + 1) * Seconds(waits.eventWait).count();
    }
    return devices < kRepliesPerPass ? 2.0 * Seconds(waits.laterWait).count() : 0.0;
}

SearchRequest requestFor(const Mode& mode) {
    SearchRequest request;
    request.delay = DelayTime::kShort;
    request.endpoints.broadcastAddress = kFleetAddress;
    request.adapterText = kToolAddress;
    request.adapterIndex = -1;
    if (mode.multi) {
        request.adapters.add(kToolAddress);
        request.adapterIndex = 1;
    }
    return request;
}

// The UDP counter of datagrams dropped because a receive buffer was full, for this network namespace.
long udpReceiveBufferErrors() {
    std::ifstream snmp("/proc/net/snmp");
    std::string names;
    std::string values;
    while (std::getline(snmp, names) && std::getline(snmp, values)) {
        if (names.rfind("Udp: ", 0) != 0) {
            continue;
        }
        std::istringstream nameWords(names);
        std::istringstream valueWords(values);
        std::string name;
        std::string value;
        while (nameWords >> name && valueWords >> value) {
            if (name == "RcvbufErrors") {
                return std::atol(value.c_str());
            }
        }
    }
    return -1;
}

std::string fileText(const char* path) {
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text;
}

// The kernel buffer a search's receive socket gets here, with the limit it was held to.
void printReceiveBuffer() {
    Log quiet;
    SocketHandle socket;
    int size = 0;
    socklen_t length = sizeof(size);
    if (OpenBoundReceiveSocket(0, kToolAddress, socket, quiet) == 0) {
        ::getsockopt(socket.fd(), SOL_SOCKET, SO_RCVBUF, &size, &length);
    }
    std::printf("net.core.rmem_max %s, receive socket buffer %d bytes\n",
                fileText("/proc/sys/net/core/rmem_max").c_str(), size);
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int index = 1; index < argc; ++index) {
        const std::string word = argv[index];
        const bool hasValue = index + 1 < argc;
        if (word == "--runs" && hasValue) {
            options.runs = std::max(1, std::atoi(argv[++index]));
        } else if (word == "--mode" && hasValue) {
            const std::string mode = argv[++index];
            if (mode == "single") {
                options.modes.erase(options.modes.begin() + 1);
            } else if (mode == "multi") {
                options.modes.erase(options.modes.begin());
            } else if (mode != "both") {
                return false;
            }
        } else if (std::atoi(word.c_str()) > 0) {
            options.sizes.push_back(std::atoi(word.c_str()));
        } else {
            return false;
        }
    }
    if (options.sizes.empty()) {
        options.sizes = {1000, 4000};
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: search_scale [--runs R] [--mode single|multi|both] [N ...]\n");
        return 2;
    }
    printReceiveBuffer();
    std::printf("%-8s %-15s %4s %8s %7s %7s %10s %10s %10s %8s\n", "devices", "mode", "run", "found",
                "pass 1", "pass 2", "total s", "fixed s", "beyond s", "dropped");
    for (const int devices : options.sizes) {
        Log simLog;
        const sim::Fleet fleet = sim::GenerateFleet(devices, "10.50.0.1", "127.1.0.1");
        sim::DiscoveryResponder responder(fleet, sim::ResponderOptions{kFleetAddress}, simLog);
        if (!responder.start()) {
            std::fprintf(stderr, "%s", simLog.text().c_str());
            return 1;
        }
        int searchesSent = 0;
        for (const auto& mode : options.modes) {
            for (int run = 1; run <= options.runs; ++run) {
                // A search that stops reading while the fleet is still answering must not leave those
                // answers to the next run: every search so far (two per run) is answered in full first.
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                while (responder.searchesAnswered() < searchesSent &&
                       std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                searchesSent += 2;
                Log log;
                const long dropsBefore = udpReceiveBufferErrors();
                const auto start = std::chrono::steady_clock::now();
                const SearchResult result = RunSearch(requestFor(mode), log);
                const double total = Seconds(std::chrono::steady_clock::now() - start).count();
                const double fixed = fixedWaits(mode, devices);
                std::printf("%-8d %-15s %4d %8zu %7d %7d %10.3f %10.3f %10.3f %8ld\n", devices, mode.name,
                            run, result.table.devices.size(), result.counts.first, result.counts.second,
                            total, fixed, total - fixed, udpReceiveBufferErrors() - dropsBefore);
                std::fflush(stdout);
            }
        }
    }
    return 0;
}
