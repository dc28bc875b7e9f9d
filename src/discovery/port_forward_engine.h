#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "discovery/upnp_device_finder.h"
#include "discovery/upnp_entry.h"

namespace nodequest {

// The UPnP search beside a device search. start() runs the finder on the engine thread, which keeps the
// entries of the two listed makers and then signals the end event. The end event exists from the start
// until the window has used the results (closeEndEvent); while it exists the window refuses to close.
class CPortForwardEngine {
  public:
    explicit CPortForwardEngine(std::shared_ptr<UpnpDeviceFinder> finder);
    ~CPortForwardEngine();
    CPortForwardEngine(const CPortForwardEngine&) = delete;
    CPortForwardEngine& operator=(const CPortForwardEngine&) = delete;

    // 1 when a search was started, 0 while the engine thread of an earlier one still runs.
    int start();

    // True from start() until closeEndEvent(): a UPnP search is pending.
    bool searchPending() const;
    bool engineRunning() const { return m_running; }

    // Waits for the end event; false when there is none (no search pending).
    bool waitForEnd();

    // The kept entries in discovery order, complete once the end event is signalled.
    std::vector<UpnpEntry> entries() const;

    void closeEndEvent();

  private:
    void run();

    std::shared_ptr<UpnpDeviceFinder> m_finder;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_endChanged;
    bool m_endEventExists = false;
    bool m_endSignalled = false;
    std::vector<UpnpEntry> m_entries;
};

}  // namespace nodequest
