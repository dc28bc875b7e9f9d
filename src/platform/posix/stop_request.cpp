#include "platform/stop_request.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace nodequest {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) {
    stopRequested = 1;
}

}  // namespace

void WaitForStopRequest() {
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    while (stopRequested == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace nodequest
