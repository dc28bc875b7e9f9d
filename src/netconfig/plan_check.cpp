/*
 * Checks an address plan against the devices a search found and this computer's own addresses
 * before anything is sent, giving one PlanRowReport per plan row in plan order. CheckAddressPlan
 * pairs each row with the first found device that has its MAC. It then marks duplicate MACs and
 * duplicate static addresses across the whole plan and runs the address checks on static rows.
 * Finally it settles each outcome: not found first, then problem, then skipped when the device
 * already has its planned settings, else ready. FoundWithPlannedSettings serves verification after
 * a run, and PlanApplicable tells whether any row blocks the plan.
 */
#include "netconfig/plan_check.h"

#include <map>

#include "common/ipv4_subnet.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

// Text that does not parse becomes 0 instead of stopping the check.
std::uint32_t addressOf(const std::string& text) {
    return ParseDottedAddress(text).value_or(0);
}

// Only the device MACs are made canonical, so `mac` must already be canonical; the first matching
// device wins.
const tComUnitInfo* deviceWithMac(const std::vector<tComUnitInfo>& devices, const std::string& mac) {
    for (const auto& device : devices) {
        if (CanonicalMac(fieldText(device.mac)) == mac) {
            return &device;
        }
    }
    return nullptr;
}

// For example {2, 5, 9} gives "2, 5, 9".
std::string lineList(const std::vector<int>& lines) {
    std::string text;
    for (const int line : lines) {
        text += (text.empty() ? "" : ", ") + std::to_string(line);
    }
    return text;
}

// Rows that share a key with another row: every such row gets the problem, naming the lines.
template <typename KeyOf>
void markTwice(std::vector<PlanRowReport>& reports, KeyOf keyOf, const std::string& what) {
    std::map<std::string, std::vector<int>> lines;
    for (const auto& report : reports) {
        if (const std::string key = keyOf(report.row); !key.empty()) {
            lines[key].push_back(report.row.line);
        }
    }
    for (auto& report : reports) {
        const std::string key = keyOf(report.row);
        if (!key.empty() && lines[key].size() > 1) {
            report.problems.push_back(what + " " + key + " is planned twice (lines " + lineList(lines[key]) +
                                      ")");
        }
    }
}

void checkAddresses(PlanRowReport& report, const std::vector<tComUnitInfo>& found,
                    const std::vector<std::string>& localAddresses) {
    const SetupAddresses& planned = report.row.planned;
    const std::uint32_t mask = addressOf(planned.netmask);
    if (!IsContiguousNetmask(mask)) {
        report.problems.push_back("the netmask " + planned.netmask + " is not contiguous");
    } else if (planned.gateway != "0.0.0.0" &&
               !InSameSubnet(addressOf(planned.ip), addressOf(planned.gateway), mask)) {
        report.problems.push_back("the gateway " + planned.gateway + " is outside the subnet of " +
                                  planned.ip + "/" + planned.netmask);
    }
    // Each matching local address adds its own problem.
    for (const auto& address : localAddresses) {
        if (address == planned.ip) {
            report.problems.push_back("the address " + planned.ip + " is this computer's");
        }
    }
    // A found device on the planned address conflicts only when its canonical MAC differs from the
    // row's, so the row's own device already on that address is not flagged.
    for (const auto& device : found) {
        const std::string mac = CanonicalMac(fieldText(device.mac));
        if (fieldText(device.ip) == planned.ip && mac != report.row.mac) {
            report.problems.push_back("the address " + planned.ip + " is used by the device " +
                                      std::string(fieldText(device.mac)));
        }
    }
}

}  // namespace

const char* PlanOutcomeText(PlanOutcome outcome) {
    switch (outcome) {
        case PlanOutcome::kReady:
            return "ready";
        case PlanOutcome::kProblem:
            return "problem";
        case PlanOutcome::kNotFound:
            return "not found";
        case PlanOutcome::kSkipped:
            return "skipped";
        case PlanOutcome::kVerified:
            return "verified";
        case PlanOutcome::kNotVerified:
            return "not verified";
        case PlanOutcome::kRefused:
            return "refused";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

std::string PlanRowReport::foundIp() const {
    return found ? std::string(fieldText(found->ip)) : std::string();
}

std::string PlanRowReport::plannedIp() const {
    return row.dhcp ? "DHCP" : row.planned.ip;
}

// A DHCP row only needs the device's note to read as DHCP. A static row needs a non-DHCP type and
// exact text equality of address, netmask, gateway and DNS, so the same address written another
// way counts as different.
bool HasPlannedSettings(const tComUnitInfo& device, const PlanRow& row) {
    const NetworkType type = NetworkTypeFromNote(fieldText(device.note));
    if (row.dhcp) {
        return type == NetworkType::kDhcp;
    }
    return type != NetworkType::kDhcp && fieldText(device.ip) == row.planned.ip &&
           fieldText(device.netmask) == row.planned.netmask &&
           fieldText(device.gateway) == row.planned.gateway && fieldText(device.dns) == row.planned.dns;
}

// The row's MAC is compared as stored, so it must already be canonical.
bool FoundWithPlannedSettings(const std::vector<tComUnitInfo>& found, const PlanRow& row) {
    for (const auto& device : found) {
        if (CanonicalMac(fieldText(device.mac)) == row.mac && HasPlannedSettings(device, row)) {
            return true;
        }
    }
    return false;
}

std::vector<PlanRowReport> CheckAddressPlan(const AddressPlan& plan, const std::vector<tComUnitInfo>& found,
                                            const std::vector<std::string>& localAddresses) {
    std::vector<PlanRowReport> reports;
    for (const PlanRow& row : plan.rows) {
        PlanRowReport report;
        report.row = row;
        if (const tComUnitInfo* device = deviceWithMac(found, row.mac)) {
            report.found = *device;
        }
        reports.push_back(std::move(report));
    }
    // Duplicates are marked over all rows, including rows whose device was not found, before the
    // per-row checks.
    markTwice(
        reports, [](const PlanRow& row) { return row.mac; }, "the MAC");
    // DHCP rows give an empty key, which keeps them out of the duplicate-address check.
    markTwice(
        reports, [](const PlanRow& row) { return row.dhcp ? std::string() : row.planned.ip; }, "the address");
    for (auto& report : reports) {
        if (!report.row.dhcp) {
            checkAddresses(report, found, localAddresses);
        }
        // Not found outranks every other problem, and its message is put first. A found row
        // without problems is skipped when already on its settings, and otherwise keeps the
        // default kReady.
        if (!report.found) {
            report.outcome = PlanOutcome::kNotFound;
            report.problems.insert(report.problems.begin(), "the MAC " + report.row.mac + " was not found");
        } else if (!report.problems.empty()) {
            report.outcome = PlanOutcome::kProblem;
        } else if (HasPlannedSettings(*report.found, report.row)) {
            report.outcome = PlanOutcome::kSkipped;
        }
    }
    return reports;
}

// An empty report list counts as applicable.
bool PlanApplicable(const std::vector<PlanRowReport>& reports) {
    for (const auto& report : reports) {
        if (report.outcome != PlanOutcome::kReady && report.outcome != PlanOutcome::kSkipped) {
            return false;
        }
    }
    return true;
}

}  // namespace nodequest
