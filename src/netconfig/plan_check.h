#pragma once

#include <optional>
#include <string>
#include <vector>

#include "discovery/device_record.h"
#include "netconfig/address_plan.h"

namespace nodequest {

// Where a plan row stands. A check leaves ready, problem, not found or skipped; a run turns ready rows
// into verified, not verified or refused.
enum class PlanOutcome { kReady, kProblem, kNotFound, kSkipped, kVerified, kNotVerified, kRefused };

// "ready", "problem", "not found", "skipped", "verified", "not verified", "refused".
const char* PlanOutcomeText(PlanOutcome outcome);

// One plan row with the device the search found for it and what became of it.
struct PlanRowReport {
    PlanRow row;
    std::optional<tComUnitInfo> found;
    PlanOutcome outcome = PlanOutcome::kReady;
    std::vector<std::string> problems;  // why a row is not ready, or the device's refusal

    std::string foundIp() const;
    std::string plannedIp() const;  // the address, or "DHCP"
};

// Checks every row against the devices a search found and this computer's own addresses, before
// anything is sent: the MAC must be found; the planned address may not be another found device's or
// this computer's, nor appear twice in the plan, nor may the MAC; the netmask must be contiguous and the
// gateway inside the address's subnet. A found device already on its planned settings is skipped.
std::vector<PlanRowReport> CheckAddressPlan(const AddressPlan& plan, const std::vector<tComUnitInfo>& found,
                                            const std::vector<std::string>& localAddresses);

// True when the device as found has the row's planned settings.
bool HasPlannedSettings(const tComUnitInfo& device, const PlanRow& row);

// True when the search found the row's device with its planned settings.
bool FoundWithPlannedSettings(const std::vector<tComUnitInfo>& found, const PlanRow& row);

// True when no row stops the plan: every row is ready or skipped.
bool PlanApplicable(const std::vector<PlanRowReport>& reports);

}  // namespace nodequest
