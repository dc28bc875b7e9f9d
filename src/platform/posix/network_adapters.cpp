#include "platform/network_adapters.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace nodequest {
namespace {

// The size one adapter entry takes in the platform's adapter list, for the length the log reports.
constexpr int kAdapterEntrySize = 640;

std::string readFirstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

std::array<std::uint8_t, 6> parseMac(const std::string& text) {
    std::array<std::uint8_t, 6> mac{};
    unsigned int bytes[6] = {};
    if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &bytes[0], &bytes[1], &bytes[2], &bytes[3], &bytes[4],
                    &bytes[5]) == 6) {
        for (int i = 0; i < 6; ++i) {
            mac[i] = static_cast<std::uint8_t>(bytes[i]);
        }
    }
    return mac;
}

std::string addressText(const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    if (address != nullptr && address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof(text));
    }
    return text[0] != '\0' ? text : "0.0.0.0";
}

PlatformAdapter describeInterface(const std::string& name, const std::string& routeTable) {
    const std::filesystem::path sys = std::filesystem::path("/sys/class/net") / name;
    PlatformAdapter adapter;
    adapter.name = name;
    std::error_code error;
    const auto driver = std::filesystem::read_symlink(sys / "device" / "driver", error);
    adapter.description = error ? name : driver.filename().string() + " (" + name + ")";
    const int linuxType = std::atoi(readFirstLine(sys / "type").c_str());
    adapter.type = AdapterTypeFromLinux(linuxType, std::filesystem::exists(sys / "wireless", error));
    adapter.mac = parseMac(readFirstLine(sys / "address"));
    adapter.gateway = GatewayFromRouteTable(routeTable, name);
    return adapter;
}

}  // namespace

AdapterQuery QueryPlatformAdapters() {
    AdapterQuery query;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        query.error = -1;
        return query;
    }
    std::ifstream routeFile("/proc/net/route");
    const std::string routeTable((std::istreambuf_iterator<char>(routeFile)),
                                 std::istreambuf_iterator<char>());

    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const std::string name = entry->ifa_name;
        PlatformAdapter* adapter = nullptr;
        for (auto& known : query.adapters) {
            if (known.name == name) {
                adapter = &known;
            }
        }
        if (adapter == nullptr) {
            query.adapters.push_back(describeInterface(name, routeTable));
            adapter = &query.adapters.back();
        }
        adapter->addresses.push_back({addressText(entry->ifa_addr), addressText(entry->ifa_netmask)});
    }
    freeifaddrs(list);
    query.infoLength = static_cast<int>(query.adapters.size()) * kAdapterEntrySize;
    if (query.adapters.empty()) {
        query.error = kAdapterQueryNoData;
    }
    return query;
}

}  // namespace nodequest
