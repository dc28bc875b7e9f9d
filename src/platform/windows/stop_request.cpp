#include "platform/stop_request.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace nodequest {
namespace {

std::atomic<bool> stopRequested{false};

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI requestStop(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        stopRequested = true;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void WaitForStopRequest() {
    ::SetConsoleCtrlHandler(requestStop, TRUE);
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace nodequest
