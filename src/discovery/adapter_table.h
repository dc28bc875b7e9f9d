#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/network_adapters.h"

namespace nodequest {

constexpr int kMaxAdapterAddresses = 127;
constexpr const char* kAllNetCard = "All NetCard";

// The host's IPv4 addresses in platform order, and the pseudo-entry "All NetCard" at index count.
class AdapterTable {
  public:
    int count() const { return static_cast<int>(m_addresses.size()); }
    // The entry at the index: an address, "All NetCard" at index count, "" beyond.
    std::string entry(int index) const;
    const std::vector<std::string>& addresses() const { return m_addresses; }
    // An entry containing "All" selects the multi-adapter mode.
    bool selectsAllAdapters(int index) const { return entry(index).find("All") != std::string::npos; }

    void clear() { m_addresses.clear(); }
    bool add(const std::string& address);

  private:
    std::vector<std::string> m_addresses;
};

// The adapter selector's items (the addresses sorted, then the "All NetCard" caption of the language
// in force, always last so that its index equals the table's count), its selected index and text.
struct AdapterSelector {
    std::vector<std::string> items;
    int selectedIndex = -1;
    std::string text;

    void select(int index);
};

// Rebuilds the table from a platform query, writing the adapter description to the log. Returns 0.
int EnumerateAdapters(const AdapterQuery& query, AdapterTable& table, Log& log);

// Fills the selector from the table and selects: the first item at start-up, "All NetCard" on refresh.
enum class AdapterSelection { kFirstItem, kAllNetCard };
void FillAdapterSelector(const AdapterTable& table, std::string_view allNetCardCaption,
                         AdapterSelection selection, AdapterSelector& selector, Log& log);

// The socket library's start, first of all start-up steps: only its version line, since POSIX sockets
// need no start.
void StartSockets(Log& log);

// Start-up after the sockets: the OS description line, the enumeration, the selector on its first item.
void StartAdapters(const AdapterQuery& query, const std::string& osDescription,
                   std::string_view allNetCardCaption, AdapterTable& table, AdapterSelector& selector,
                   Log& log);

// Refresh on the operator's request: enumeration again, the selector on "All NetCard".
void RefreshAdapters(const AdapterQuery& query, std::string_view allNetCardCaption, AdapterTable& table,
                     AdapterSelector& selector, Log& log);

}  // namespace nodequest
