#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "discovery/description_fetcher.h"
#include "discovery/ssdp_client.h"
#include "discovery/upnp_device_finder.h"
#include "platform/log.h"

namespace nodequest {

// Root devices found with our own SSDP search: answers collected for the search time, each location
// fetched once (all at the same time, bounded by the fetch time) and its description read.
// With no adapter addresses in the options, the search goes out on every IPv4 adapter of the host.
class SsdpDeviceFinder : public UpnpDeviceFinder {
  public:
    static constexpr std::size_t kMaxLocations = 64;

    SsdpDeviceFinder(SsdpSearchOptions options, std::shared_ptr<DescriptionFetcher> fetcher, Log& log,
                     std::chrono::milliseconds fetchTime = std::chrono::milliseconds(2000));

    std::vector<UpnpEntry> findRootDevices() override;

  private:
    std::optional<UpnpEntry> read(const std::string& location, DescriptionFetcher::Deadline deadline);

    SsdpSearchOptions m_options;
    std::shared_ptr<DescriptionFetcher> m_fetcher;
    Log& m_log;
    std::chrono::milliseconds m_fetchTime;
};

}  // namespace nodequest
