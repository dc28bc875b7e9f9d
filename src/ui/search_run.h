#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "discovery/onvif_rows.h"
#include "discovery/search_engine.h"
#include "discovery/search_request.h"
#include "platform/log.h"
#include "ui/search_outcome.h"

namespace nodequest {

// Everything one search produced: the found devices, how it ran and what the window shows after it.
struct SearchResult : DeviceSearchResult {
    SearchOutcome outcome;
    std::vector<OnvifRow> onvifRows;  // what the grid knows of its ONVIF devices beyond their records
};

// Runs one whole search on the calling thread, the ONVIF search beside it when asked for, and finishes its
// grid and buttons.
SearchResult RunSearch(const SearchRequest& request, Log& log);

// A search on its own worker thread; the callback receives the result on that thread.
class SearchOperation {
  public:
    using Completion = std::function<void(const SearchResult&)>;
    SearchOperation() = default;
    SearchOperation(const SearchOperation&) = delete;
    SearchOperation& operator=(const SearchOperation&) = delete;
    ~SearchOperation() { wait(); }

    // Starts the search; false while an earlier one still runs.
    bool start(SearchRequest request, Log& log, Completion completion);
    bool running() const { return m_running; }
    void wait();

  private:
    std::thread m_worker;
    std::atomic<bool> m_running{false};
};

}  // namespace nodequest
