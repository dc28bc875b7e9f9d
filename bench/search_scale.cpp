// search_scale: N simulated devices answer one search at once over loopback, each from its own
// 127.1.x.y address. Prints how many were found and how long the search took beyond its fixed waits.
// Usage: search_scale [N ...] (default 1000 4000); run as root so the receive buffers can grow.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "sim/discovery_responder.h"
#include "sim/fleet_generator.h"
#include "ui/search_run.h"

namespace {

using namespace nodequest;
using Seconds = std::chrono::duration<double>;

struct Mode {
    const char* name;
    bool multi;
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
    request.endpoints.broadcastAddress = "127.0.4.1";
    request.adapterText = "127.0.4.2";
    request.adapterIndex = -1;
    if (mode.multi) {
        request.adapters.add("127.0.4.2");
        request.adapterIndex = 1;
    }
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int index = 1; index < argc; ++index) {
        sizes.push_back(std::atoi(argv[index]));
    }
    if (sizes.empty()) {
        sizes = {1000, 4000};
    }
    const Mode modes[] = {{"single-adapter", false}, {"multi-adapter", true}};
    std::printf("%-8s %-15s %8s %10s %10s %10s\n", "devices", "mode", "found", "total s", "fixed s",
                "beyond s");
    for (const int devices : sizes) {
        Log simLog;
        const sim::Fleet fleet = sim::GenerateFleet(devices, "10.50.0.1", "127.1.0.1");
        sim::DiscoveryResponder responder(fleet, sim::ResponderOptions{"127.0.4.1"}, simLog);
        if (!responder.start()) {
            std::fprintf(stderr, "%s", simLog.text().c_str());
            return 1;
        }
        for (const auto& mode : modes) {
            Log log;
            const auto start = std::chrono::steady_clock::now();
            const SearchResult result = RunSearch(requestFor(mode), log);
            const double total = Seconds(std::chrono::steady_clock::now() - start).count();
            const double fixed = fixedWaits(mode, devices);
            std::printf("%-8d %-15s %8zu %10.3f %10.3f %10.3f\n", devices, mode.name,
                        result.table.devices.size(), total, fixed, total - fixed);
        }
    }
    return 0;
}
