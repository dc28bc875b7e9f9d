// "Get FW Ver." over many simulated devices at once: wall time, peak threads and peak memory.
// Usage: command_scale [DEVICES]   (default 1000)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "deviceops/orva_thread.h"
#include "sim/cgi_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status ("Threads", "VmHWM", "VmRSS"), as its number.
long statusValue(const std::string& key) {
    // Opens the file again on each call, so the sampler thread sees the current thread count every
    // time; VmRSS and VmHWM are given in kB, and callers divide by 1024 for MiB.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 is a prefix test, and the colon makes the key match whole; strtol
        // then skips the blanks after the colon and stops at the " kB" unit.
        if (line.rfind(key + ":", 0) == 0) {
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
        }
    }
    // -1 when the file cannot be read or the key is absent; callers print it unchanged.
    return -1;
}

// Runs the Get FW Ver. job on the first `count` devices, so `count` must not exceed
// devices.size(). It fills `failures` with the results whose first text is not "V1.0.0\r" and
// returns the wall seconds from building the coordinator to the return of wait().
double runOperation(const std::vector<std::unique_ptr<nodequest::sim::CgiServer>>& devices, std::size_t count,
                    std::size_t& failures) {
    std::vector<nodequest::DeviceJob> jobs;
    for (std::size_t index = 0; index < count; ++index) {
        // Job ids count from 1: the device at index 0 gets id 1.
        jobs.push_back({static_cast<int>(index) + 1,
                        "127.0.0.1",
                        std::to_string(devices[index]->port()),
                        "",
                        nodequest::kWorkerFirmware,
                        {}});
    }
    nodequest::OperationSettings settings;
    settings.credentials = {"Admin", "9317"};
    nodequest::Log log;
    // Atomic, so the count stays whole if the coordinator reports results from more than one
    // thread.
    std::atomic<std::size_t> failed{0};
    const auto start = Clock::now();
    nodequest::COrvaThread coordinator(
        std::move(jobs), settings, log, [&](const nodequest::DeviceResult& result) {
            // The bool adds 0 or 1, and a result with no text at all counts as failed.
            failed += result.texts.empty() || result.texts.front() != "V1.0.0\r";
        });
    coordinator.wait();
    failures = failed.load();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000;
    std::vector<std::unique_ptr<nodequest::sim::CgiServer>> devices;
    for (std::size_t index = 0; index < count; ++index) {
        devices.push_back(std::make_unique<nodequest::sim::CgiServer>(nodequest::sim::CgiDeviceConfig{}));
        if (!devices.back()->start()) {
            std::fprintf(stderr, "cannot start simulated device %zu\n", index);
            return 1;
        }
    }
    std::size_t failures = 0;
    // A one-device run gives a baseline time; the full run then overwrites its failure count.
    const double single = runOperation(devices, 1, failures);
    // Read after the devices have started and the warm-up has run, so the printed increase leaves
    // out the simulators' own threads and memory.
    const long threadsBefore = statusValue("Threads");
    const long rssBefore = statusValue("VmRSS");
    std::atomic<bool> sampling{true};
    std::atomic<long> peakThreads{threadsBefore};
    std::thread sampler([&] {
        while (sampling) {
            // Only this thread stores to peakThreads, so the separate load and store lose nothing;
            // a peak shorter than the 5 ms period can be missed.
            peakThreads = std::max(peakThreads.load(), statusValue("Threads"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const double wall = runOperation(devices, count, failures);
    sampling = false;
    sampler.join();
    std::printf("devices                 %zu\n", count);
    std::printf("one device (wall)       %.3f s\n", single);
    std::printf("all devices (wall)      %.3f s\n", wall);
    std::printf("failed results          %zu\n", failures);
    std::printf("threads before / peak   %ld / %ld (operation adds %ld)\n", threadsBefore, peakThreads.load(),
                peakThreads.load() - threadsBefore);
    std::printf("RSS before run          %.1f MiB (simulated devices)\n", rssBefore / 1024.0);
    // VmHWM is the peak over the process's whole life, device startup included, so the difference
    // from rssBefore is an upper bound.
    std::printf("peak RSS (VmHWM)        %.1f MiB (operation adds at most %.1f MiB)\n",
                statusValue("VmHWM") / 1024.0, (statusValue("VmHWM") - rssBefore) / 1024.0);
    for (auto& device : devices) {
        device->requestStop();
    }
    return failures == 0 ? 0 : 1;
}
