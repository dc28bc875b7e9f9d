#include "deviceops/onvif_batch.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace nodequest {
namespace {

constexpr std::size_t kDevicesAtOnce = 7;

}  // namespace

void ForEachOnvifDevice(std::size_t count, const std::function<void(std::size_t)>& work) {
    for (std::size_t first = 0; first < count; first += kDevicesAtOnce) {
        std::vector<std::thread> batch;
        for (std::size_t at = first; at < std::min(count, first + kDevicesAtOnce); ++at) {
            batch.emplace_back(work, at);
        }
        for (std::thread& worker : batch) {
            worker.join();
        }
    }
}

}  // namespace nodequest
