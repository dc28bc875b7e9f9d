#pragma once

#include <chrono>
#include <string>

namespace nodequest {

struct FetchResult {
    bool ok = false;
    std::string body;   // the description text when ok
    std::string error;  // why not, for the log
};

// Fetches one device description. Never blocks past the deadline.
class DescriptionFetcher {
  public:
    using Deadline = std::chrono::steady_clock::time_point;
    virtual ~DescriptionFetcher() = default;
    virtual FetchResult fetch(const std::string& url, Deadline deadline) = 0;
};

}  // namespace nodequest
