#include "platform/network_adapters.h"

#include <algorithm>
#include <cstring>

#include "platform/ipv4.h"
#include "platform/windows/adapter_list.h"
#include "platform/windows/socket_calls.h"
#include "platform/windows/wide_text.h"

namespace nodequest {
namespace {

// Microsoft's advice: start with 15 KB, and ask again with the size the system names, as adapters may
// come between two calls.
constexpr ULONG kFirstListBytes = 15 * 1024;
constexpr int kListAttempts = 3;
constexpr ULONG kListFlags =
    GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;

// The IPv4 address a socket address holds, or nothing for another family.
const sockaddr_in* ipv4Of(const SOCKET_ADDRESS& address) {
    const sockaddr* raw = address.lpSockaddr;
    return raw != nullptr && raw->sa_family == AF_INET ? reinterpret_cast<const sockaddr_in*>(raw) : nullptr;
}

std::string firstGateway(const IP_ADAPTER_GATEWAY_ADDRESS_LH* gateway) {
    for (; gateway != nullptr; gateway = gateway->Next) {
        if (const sockaddr_in* address = ipv4Of(gateway->Address)) {
            return DottedAddressText(address->sin_addr.s_addr);
        }
    }
    return "0.0.0.0";
}

std::vector<AdapterAddress> ipv4Addresses(const IP_ADAPTER_UNICAST_ADDRESS_LH* unicast) {
    std::vector<AdapterAddress> addresses;
    for (; unicast != nullptr; unicast = unicast->Next) {
        if (const sockaddr_in* address = ipv4Of(unicast->Address)) {
            addresses.push_back({DottedAddressText(address->sin_addr.s_addr),
                                 NetmaskFromPrefixLength(unicast->OnLinkPrefixLength)});
        }
    }
    return addresses;
}

PlatformAdapter describeAdapter(const IP_ADAPTER_ADDRESSES& entry) {
    PlatformAdapter adapter;
    adapter.name = Utf8FromWide(entry.FriendlyName != nullptr ? entry.FriendlyName : L"");
    adapter.description = Utf8FromWide(entry.Description != nullptr ? entry.Description : L"");
    adapter.type = AdapterTypeFromWindows(entry.IfType);
    std::memcpy(adapter.mac.data(), entry.PhysicalAddress,
                std::min<std::size_t>(entry.PhysicalAddressLength, adapter.mac.size()));
    adapter.dhcpEnabled = entry.Dhcpv4Enabled != 0;
    if (const sockaddr_in* server = ipv4Of(entry.Dhcpv4Server)) {
        adapter.dhcpServer = DottedAddressText(server->sin_addr.s_addr);
    }
    adapter.gateway = firstGateway(entry.FirstGatewayAddress);
    adapter.addresses = ipv4Addresses(entry.FirstUnicastAddress);
    return adapter;
}

}  // namespace

std::vector<PlatformAdapter> AdaptersFromList(const IP_ADAPTER_ADDRESSES* first) {
    std::vector<PlatformAdapter> adapters;
    for (const IP_ADAPTER_ADDRESSES* entry = first; entry != nullptr; entry = entry->Next) {
        if (entry->IfType == IF_TYPE_SOFTWARE_LOOPBACK || entry->OperStatus != IfOperStatusUp) {
            continue;
        }
        PlatformAdapter adapter = describeAdapter(*entry);
        if (!adapter.addresses.empty()) {
            adapters.push_back(std::move(adapter));
        }
    }
    return adapters;
}

int AdapterTypeFromWindows(unsigned long interfaceType) {
    switch (interfaceType) {
        case IF_TYPE_ETHERNET_CSMACD:
            return kAdapterEthernet;
        case IF_TYPE_ISO88025_TOKENRING:
            return kAdapterTokenRing;
        case IF_TYPE_FDDI:
            return kAdapterFddi;
        case IF_TYPE_PPP:
            return kAdapterPpp;
        case IF_TYPE_SOFTWARE_LOOPBACK:
            return kAdapterLoopback;
        case IF_TYPE_SLIP:
            return kAdapterSlip;
        case IF_TYPE_IEEE80211:
            return kAdapterWireless;
        default:
            return kAdapterOther;
    }
}

std::string NetmaskFromPrefixLength(unsigned prefixLength) {
    const unsigned length = std::min(prefixLength, 32u);
    return DottedAddressText(htonl(length == 0 ? 0 : ~0ul << (32 - length)));
}

int AdapterQueryErrorFromWindows(unsigned long code) {
    switch (code) {
        case ERROR_SUCCESS:
            return kAdapterQueryOk;
        case ERROR_NOT_SUPPORTED:
            return kAdapterQueryNotSupported;
        case ERROR_BUFFER_OVERFLOW:
            return kAdapterQueryBufferOverflow;
        case ERROR_NO_DATA:
            return kAdapterQueryNoData;
        default:
            return static_cast<int>(code);
    }
}

AdapterQuery QueryPlatformAdapters() {
    AdapterQuery query;
    ULONG bytes = kFirstListBytes;
    std::vector<IP_ADAPTER_ADDRESSES> list;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    for (int attempt = 0; attempt < kListAttempts && result == ERROR_BUFFER_OVERFLOW; ++attempt) {
        list.resize(bytes / sizeof(IP_ADAPTER_ADDRESSES) + 1);
        bytes = static_cast<ULONG>(list.size() * sizeof(IP_ADAPTER_ADDRESSES));
        result = ::GetAdaptersAddresses(AF_INET, kListFlags, nullptr, list.data(), &bytes);
    }
    query.infoLength = static_cast<int>(bytes);
    query.error = AdapterQueryErrorFromWindows(result);
    if (query.error == kAdapterQueryOk) {
        query.adapters = AdaptersFromList(list.data());
        if (query.adapters.empty()) {
            query.error = kAdapterQueryNoData;
        }
    }
    return query;
}

}  // namespace nodequest
