#include "discovery/ssdp_device_finder.h"

#include <future>
#include <optional>
#include <system_error>

#include "discovery/ssdp_locations.h"
#include "discovery/upnp_description.h"
#include "platform/network_adapters.h"

namespace nodequest {
namespace {

std::vector<std::string> hostAdapterAddresses() {
    std::vector<std::string> addresses;
    for (const PlatformAdapter& adapter : QueryPlatformAdapters().adapters) {
        for (const AdapterAddress& address : adapter.addresses) {
            addresses.push_back(address.ip);
        }
    }
    return addresses;
}

}  // namespace

SsdpDeviceFinder::SsdpDeviceFinder(SsdpSearchOptions options, std::shared_ptr<DescriptionFetcher> fetcher,
                                   Log& log, std::chrono::milliseconds fetchTime)
    : m_options(std::move(options)), m_fetcher(std::move(fetcher)), m_log(log), m_fetchTime(fetchTime) {}

std::optional<UpnpEntry> SsdpDeviceFinder::read(const std::string& location,
                                                DescriptionFetcher::Deadline deadline) {
    const FetchResult fetched = m_fetcher->fetch(location, deadline);
    if (!fetched.ok) {
        m_log.printf("UPnP description %s dropped: %s\n", location.c_str(), fetched.error.c_str());
        return std::nullopt;
    }
    std::optional<UpnpEntry> entry = ParseDeviceDescription(fetched.body, location);
    if (!entry) {
        m_log.printf("UPnP description %s is not a device description\n", location.c_str());
    }
    return entry;
}

std::vector<UpnpEntry> SsdpDeviceFinder::findRootDevices() {
    SsdpSearchOptions options = m_options;
    if (options.adapterAddresses.empty()) {
        options.adapterAddresses = hostAdapterAddresses();
    }
    const std::vector<std::string> locations =
        DescriptionLocations(CollectSsdpAnswers(options, m_log), kMaxLocations, m_log);

    const DescriptionFetcher::Deadline deadline = std::chrono::steady_clock::now() + m_fetchTime;
    std::vector<std::future<std::optional<UpnpEntry>>> reads;
    for (const std::string& location : locations) {
        try {
            reads.push_back(std::async(std::launch::async,
                                       [this, location, deadline] { return read(location, deadline); }));
        } catch (const std::system_error&) {
            m_log.printf("UPnP description %s dropped: no thread to fetch it\n", location.c_str());
        }
    }
    std::vector<UpnpEntry> entries;
    for (auto& pending : reads) {
        if (std::optional<UpnpEntry> entry = pending.get()) {
            entries.push_back(std::move(*entry));
        }
    }
    DropRepeatedDevices(entries);
    return entries;
}

}  // namespace nodequest
