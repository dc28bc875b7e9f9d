// Firmware upgrade of many simulated devices with one large file, run by nodequest-cli in its own process:
// wall time against the release schedule (seven devices per one-second tick, the next seven only after the
// previous ones ended) and the tool process's peak memory.
// Usage: upload_scale [DEVICES] [FILE_MIB]   (default 100 devices, 64 MiB)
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

// Writes `mebibytes` blocks of 1 MiB, so the file holds exactly mebibytes << 20 bytes, the size
// the upload check expects; the process id in the path keeps concurrent runs apart.
std::string writeFile(std::size_t mebibytes) {
    const std::string path = "/tmp/upload_scale_uImage_" + std::to_string(::getpid());
    std::ofstream file(path, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The bytes vary across the block instead of repeating one constant value.
        block[i] = static_cast<char>((i * 2654435761u) >> 13);
    }
    for (std::size_t i = 0; i < mebibytes; ++i) {
        // Each block starts with its own index, so neighbouring blocks differ; block 3 starts with
        // byte 3, and the index wraps after 255.
        block[0] = static_cast<char>(i);
        file.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t devices = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::size_t mebibytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
    std::vector<std::unique_ptr<nodequest::sim::CgiServer>> servers;
    std::vector<std::string> arguments{NODEQUEST_CLI_PATH, "upgrade", "--format", "json"};
    for (std::size_t i = 0; i < devices; ++i) {
        servers.push_back(std::make_unique<nodequest::sim::CgiServer>(nodequest::sim::CgiDeviceConfig{}));
        if (!servers.back()->start()) {
            std::fprintf(stderr, "cannot start simulated device %zu\n", i);
            return 1;
        }
        arguments.push_back("127.0.0.1:" + std::to_string(servers.back()->port()));
    }
    // Written only once every server has started, so a failed start leaves no file behind.
    const std::string path = writeFile(mebibytes);
    arguments.push_back("--file");
    arguments.push_back(path);

    long peakKib = 0;
    const auto start = Clock::now();
    const int exitCode = nodequest::bench::RunTool(arguments, peakKib);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Removed as soon as the tool exits, whatever its exit code.
    std::remove(path.c_str());

    std::size_t received = 0;
    for (const auto& server : servers) {
        for (const auto& upload : server->uploads()) {
            // An upload counts only if it is complete and of the full size: 64 MiB must arrive as
            // 67108864 bytes. Every logged upload of every server is checked.
            received += upload.complete && upload.size == mebibytes << 20 ? 1 : 0;
        }
    }
    // Rounds up when dividing by seven: 100 devices give 15 batches, so at least 15 one-second
    // ticks.
    const std::size_t batches = (devices + 6) / 7;
    // The target is two copies of the file plus 100 MiB: a 64 MiB file gives 228 MiB.
    const double limitMib = 2.0 * static_cast<double>(mebibytes) + 100.0;
    std::printf("devices %zu, file %zu MiB, exit %d, complete uploads %zu\n", devices, mebibytes, exitCode,
                received);
    std::printf("wall %.1f s (release schedule alone: at least %zu ticks of 1 s)\n", seconds, batches);
    std::printf("tool peak memory %.1f MiB (aim below %.0f MiB)\n", static_cast<double>(peakKib) / 1024.0,
                limitMib);
    // ru_maxrss is in KiB, hence the division by 1024; success needs exit code 0, every device
    // complete and memory under the target.
    return exitCode == 0 && received == devices && static_cast<double>(peakKib) / 1024.0 < limitMib ? 0 : 1;
}
