/*
 * Turns a platform adapter query into the table of host IPv4 addresses and the selector the
 * operator picks from, logging every adapter along the way. EnumerateAdapters rebuilds the table.
 * FillAdapterSelector copies the table into the selector, sorts it and appends the all-adapters
 * caption. StartAdapters and RefreshAdapters run these two in that order and differ only in the
 * item they select.
 */
#include "discovery/adapter_table.h"

#include <strings.h>
#include <algorithm>

namespace nodequest {
namespace {

// Returns null for an unknown type, so the caller omits the Type line.
const char* adapterTypeName(int type) {
    switch (type) {
        case kAdapterOther:
            return "OTHER";
        case kAdapterEthernet:
            return "ETHERNET";
        case kAdapterTokenRing:
            return "TOKENRING";
        case kAdapterFddi:
            return "FDDI";
        case kAdapterPpp:
            return "PPP";
        case kAdapterLoopback:
            return "LOOPBACK";
        case kAdapterSlip:
            return "SLIP";
        default:
            return nullptr;
    }
}

// Only the three named errors are logged; any other failure code leaves no line.
void logQueryFailure(int error, Log& log) {
    switch (error) {
        case kAdapterQueryNotSupported:
            log.printf("GetAdaptersInfo NOT_SUPPORTED\n");
            break;
        case kAdapterQueryBufferOverflow:
            log.printf("GetAdaptersInfo BUFFER_OVERFLOW\n");
            break;
        case kAdapterQueryNoData:
            log.printf("GetAdaptersInfo NO_DATA\n");
            break;
        default:
            break;
    }
}

void logAdapterHeader(const PlatformAdapter& adapter, int number, Log& log) {
    log.printf("====================================\n");
    log.printf("netCardNum[%d]\n", number);
    log.printf("AdapterName[%s]\n", adapter.name.c_str());
    log.printf("Description[%s]\n", adapter.description.c_str());
    if (const char* typeName = adapterTypeName(adapter.type)) {
        log.printf("Type[%s]\n", typeName);
    }
    const auto& mac = adapter.mac;
    log.printf("MAC[%02X-%02X-%02X-%02X-%02X-%02X]", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    // The server is printed only when DHCP is on and a server address is known; otherwise N/A.
    const bool serverKnown = adapter.dhcpEnabled && !adapter.dhcpServer.empty();
    log.printf("DhcpServer[%s]\n", serverKnown ? adapter.dhcpServer.c_str() : "N/A");
    log.printf("IpAddressList:\n");
}

}  // namespace

// With two addresses, entry(2) is "All NetCard", while entry(3) and entry(-1) are empty. This
// returns the fixed kAllNetCard text, not the selector's translated caption.
std::string AdapterTable::entry(int index) const {
    if (index >= 0 && index < count()) {
        return m_addresses[index];
    }
    return index == count() ? kAllNetCard : "";
}

// Refuses once 127 addresses are held, leaving the table unchanged.
bool AdapterTable::add(const std::string& address) {
    if (count() >= kMaxAdapterAddresses) {
        return false;
    }
    m_addresses.push_back(address);
    return true;
}

void AdapterSelector::select(int index) {
    // An out-of-range index clears the selection to -1 with empty text.
    selectedIndex = index >= 0 && index < static_cast<int>(items.size()) ? index : -1;
    text = selectedIndex >= 0 ? items[selectedIndex] : "";
}

int EnumerateAdapters(const AdapterQuery& query, AdapterTable& table, Log& log) {
    // Cleared before the error check, so a failed query leaves an empty table.
    table.clear();
    log.printf("NetCard_InfoLen[%d]\n", query.infoLength);
    if (query.error != kAdapterQueryOk) {
        logQueryFailure(query.error, log);
        return 0;
    }
    log.printf("GetAdaptersInfo SUCCESS\n");
    int number = 0;
    for (const auto& adapter : query.adapters) {
        logAdapterHeader(adapter, ++number, log);
        int addressNumber = 0;
        for (const auto& address : adapter.addresses) {
            // Captured before add, so the log shows the address's table position.
            const int index = table.count();
            if (!table.add(address.ip)) {
                // Ends only this adapter's address list. Later adapters are still logged, though
                // once the table is full their adds fail as well.
                break;
            }
            log.printf("IPnumPerNetCard[%d]\n", ++addressNumber);
            log.printf("IpAddress[%s]\n", address.ip.c_str());
            log.printf("IpMask[%s]\n", address.mask.c_str());
            log.printf("Gateway[%s]\n", adapter.gateway.c_str());
            log.printf("NetCard_Addr[%d][%s]\n", index, address.ip.c_str());
        }
        log.printf("====================================\n");
    }
    return 0;
}

void FillAdapterSelector(const AdapterTable& table, std::string_view allNetCardCaption,
                         AdapterSelection selection, AdapterSelector& selector, Log& log) {
    selector.items.clear();
    for (int index = 0; index < table.count(); ++index) {
        selector.items.push_back(table.entry(index));
        log.printf("NetCard_Addr[%d](%s)\n", index, table.entry(index).c_str());
    }
    // A stable, case-insensitive sort, so a selector item's position need not match its table
    // index. Only the caption, appended after the sort, sits at index count.
    std::stable_sort(
        selector.items.begin(), selector.items.end(),
        [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    selector.items.emplace_back(allNetCardCaption);
    // kFirstItem selects index 0, which with an empty table is the caption itself; kAllNetCard
    // selects index count, also the caption.
    selector.select(selection == AdapterSelection::kFirstItem ? 0 : table.count());
}

void StartSockets(Log& log) {
    // Only the version line is written; nothing is started.
    log.printf("wVersionRequested - ( %x )\n", 0x101);
}

void StartAdapters(const AdapterQuery& query, const std::string& osDescription,
                   std::string_view allNetCardCaption, AdapterTable& table, AdapterSelector& selector,
                   Log& log) {
    log.printf("WinVersion[%s]\n", osDescription.c_str());
    EnumerateAdapters(query, table, log);
    log.printf("AddrCount(%d)\n", table.count());
    FillAdapterSelector(table, allNetCardCaption, AdapterSelection::kFirstItem, selector, log);
}

void RefreshAdapters(const AdapterQuery& query, std::string_view allNetCardCaption, AdapterTable& table,
                     AdapterSelector& selector, Log& log) {
    EnumerateAdapters(query, table, log);
    log.printf("AddrCount(%d)\n", table.count());
    FillAdapterSelector(table, allNetCardCaption, AdapterSelection::kAllNetCard, selector, log);
}

}  // namespace nodequest
