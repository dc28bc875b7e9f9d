#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "discovery/reply_parser.h"
#include "discovery/search_method.h"
#include "discovery/search_outcome.h"
#include "discovery/search_request.h"
#include "discovery/single_adapter_search.h"
#include "platform/log.h"

namespace nodequest {

// Everything one search produced: the found devices, how it ran and what the window shows after it.
struct SearchResult {
    SearchMethod method = SearchMethod::kSingleAdapter;
    bool ran = true;            // false when the search's receive sockets could not be opened
    bool throughRelay = false;  // the rows came from a relay rather than from broadcast answers
    PassCounts counts;
    std::string warning;  // a warning box text, "" when none
    DeviceTable table;
    SearchOutcome outcome;
};

// Runs one whole search on the calling thread and returns its result.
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
