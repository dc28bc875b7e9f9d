/*
 * Runs a UPnP root-device search on its own thread and hands the kept entries to other threads
 * under m_mutex. start resets the end state and launches run. run stores the filtered entries,
 * marks the end signalled and wakes waiters. waitForEnd blocks until that happens or until
 * closeEndEvent removes the event. The thread is joined on the next start or in the destructor.
 */
#include "discovery/port_forward_engine.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace nodequest {

CPortForwardEngine::CPortForwardEngine(std::shared_ptr<UpnpDeviceFinder> finder)
    : m_finder(std::move(finder)) {}

// Blocks until a running finder returns.
CPortForwardEngine::~CPortForwardEngine() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

// Returns 0 with no finder or while a search runs. A finished earlier thread is joined before
// m_thread is reassigned, since assigning to a joinable thread terminates the program.
int CPortForwardEngine::start() {
    if (m_running || !m_finder) {
        return 0;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    {
        std::lock_guard lock(m_mutex);
        m_endEventExists = true;
        m_endSignalled = false;
        m_entries.clear();
    }
    m_running = true;
    try {
        m_thread = std::thread(&CPortForwardEngine::run, this);
    } catch (const std::system_error&) {
        // The end event is closed again so that waitForEnd does not block forever on a search that
        // never began.
        m_running = false;
        closeEndEvent();
        return 0;
    }
    return 1;
}

void CPortForwardEngine::run() {
    std::vector<UpnpEntry> found;
    try {
        found = m_finder->findRootDevices();
    } catch (const std::exception&) {
        // A finder that fails gives an empty list, as a search that found nothing.
    }
    // Entries of other makers are dropped here and never kept.
    found.erase(
        std::remove_if(found.begin(), found.end(), [](const UpnpEntry& e) { return !IsKeptUpnpMaker(e); }),
        found.end());
    {
        std::lock_guard lock(m_mutex);
        m_entries = std::move(found);
        // m_entries and the signal change together under the lock, so a woken waiter always sees
        // the full list.
        m_endSignalled = true;
    }
    m_endChanged.notify_all();
    m_running = false;
}

bool CPortForwardEngine::searchPending() const {
    std::lock_guard lock(m_mutex);
    return m_endEventExists;
}

bool CPortForwardEngine::waitForEnd() {
    std::unique_lock lock(m_mutex);
    // The predicate also covers an end signalled before the wait began, and a close made while
    // waiting.
    m_endChanged.wait(lock, [this] { return !m_endEventExists || m_endSignalled; });
    return m_endEventExists;
}

std::vector<UpnpEntry> CPortForwardEngine::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

void CPortForwardEngine::closeEndEvent() {
    {
        std::lock_guard lock(m_mutex);
        m_endEventExists = false;
        m_endSignalled = false;
    }
    m_endChanged.notify_all();
}

}  // namespace nodequest
