#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "netconfig/single_setup_checks.h"

namespace nodequest {

// Rows beyond this are refused: a site plan lists devices one by one, a larger file is not a plan.
constexpr std::size_t kAddressPlanRowLimit = 5000;

// One device of an address plan: which MAC gets which settings.
struct PlanRow {
    int line = 0;                     // where the row starts in the file
    std::string mac;                  // upper case, ":" between the pairs
    bool dhcp = false;                // the IP column said "DHCP"; the addresses are then empty
    SetupAddresses planned;           // ip, gateway, netmask, dns
    std::vector<std::string> extras;  // the values of the plan's other columns, in their order
};

// A plan file as read: its rows, or an error naming the first bad line, in which case nothing of it
// may be sent.
struct AddressPlan {
    std::vector<std::string> extraColumns;  // titles of the columns the plan keeps but never sends
    std::vector<PlanRow> rows;
    std::string error;
    int errorLine = 0;
};

// Reads a plan from CSV text (header MAC, IP, Netmask, Gateway, DNS in any order and case, more columns
// allowed). Every row needs a MAC and an IP that is an address or "DHCP"; a static row also needs a
// netmask, a gateway and a DNS server that are addresses.
AddressPlan ReadAddressPlan(std::string_view text);

// A MAC written with ":" or "-" between six hexadecimal pairs, in upper case with ":"; "" when the text
// is no MAC.
std::string CanonicalMac(std::string_view text);

}  // namespace nodequest
