#pragma once

#include <cstddef>

#include "discovery/description_fetcher.h"

namespace nodequest {

// A plain HTTP/1.1 GET of a description at a numeric IPv4 address: one connection, read until it
// closes, refused beyond `maxBytes`, given up at the deadline.
class HttpDescriptionFetcher : public DescriptionFetcher {
  public:
    static constexpr std::size_t kDefaultMaxBytes = 1 << 20;
    explicit HttpDescriptionFetcher(std::size_t maxBytes = kDefaultMaxBytes) : m_maxBytes(maxBytes) {}

    FetchResult fetch(const std::string& url, Deadline deadline) override;

  private:
    std::size_t m_maxBytes;
};

}  // namespace nodequest
