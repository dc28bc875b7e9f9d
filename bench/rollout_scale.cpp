// A firmware rollout with read-back over many simulated devices that restart after the upgrade, run by
// nodequest-cli in its own process: wall time against the release schedule (seven devices per one-second
// tick, the next seven after the previous ones ended) plus the restart wait, and the tool's peak memory.
// Usage: rollout_scale [DEVICES] [RESTART_SECONDS] [FILE_MIB] [POLL_SECONDS]   (default 100, 20, 8, 1)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "sim/cgi_server.h"
#include "tool_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// A firmware image that names its version near the start, as real images do.
std::string writeFile(std::size_t mebibytes) {
    const std::string path = "/tmp/rollout_scale_fw_" + std::to_string(::getpid()) + ".bin";
    std::ofstream file(path, std::ios::binary);
    file << "image header; release V2.0.0\n";
    std::string block(1 << 20, '\x5a');
    for (std::size_t i = 0; i < mebibytes; ++i) {
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t devices = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const double restartSeconds = argc > 2 ? std::strtod(argv[2], nullptr) : 20;
    const std::size_t mebibytes = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 8;
    const std::string poll = argc > 4 ? argv[4] : "1";
    std::vector<std::unique_ptr<nodequest::sim::CgiServer>> servers;
    const std::string path = writeFile(mebibytes);
    std::vector<std::string> arguments{NODEQUEST_CLI_PATH, "rollout",        "--format", "json",   "--want",
                                       "V2.0.0",           "--poll-seconds", poll,       "--file", path};
    for (std::size_t i = 0; i < devices; ++i) {
        nodequest::sim::CgiDeviceConfig config;
        config.firmware = "V1.0.0";
        config.reboot.enabled = true;
        config.reboot.time = std::chrono::milliseconds(static_cast<long long>(restartSeconds * 1000));
        servers.push_back(std::make_unique<nodequest::sim::CgiServer>(config));
        if (!servers.back()->start()) {
            std::fprintf(stderr, "cannot start simulated device %zu\n", i);
            return 1;
        }
        arguments.push_back("127.0.0.1:" + std::to_string(servers.back()->port()));
    }

    long peakKib = 0;
    const auto start = Clock::now();
    const int exitCode = nodequest::bench::RunTool(arguments, peakKib);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::remove(path.c_str());

    std::size_t upgraded = 0;
    for (const auto& server : servers) {
        upgraded += server->firmware() == "V2.0.0" ? 1 : 0;
    }
    const std::size_t batches = (devices + 6) / 7;
    std::printf("devices %zu, file %zu MiB, restart %.1f s, poll %s s, exit %d, on V2.0.0 %zu\n", devices,
                mebibytes, restartSeconds, poll.c_str(), exitCode, upgraded);
    std::printf(
        "wall %.1f s (schedule alone: at least %zu ticks of 1 s, plus the last batch's %.1f s restart)\n",
        seconds, batches, restartSeconds);
    std::printf("tool peak memory %.1f MiB\n", static_cast<double>(peakKib) / 1024.0);
    return exitCode == 0 && upgraded == devices ? 0 : 1;
}
