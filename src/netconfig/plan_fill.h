#pragma once

#include <string>
#include <vector>

#include "netconfig/address_plan.h"
#include "netconfig/batch_plan.h"

namespace nodequest {

// What loading an address plan into the batch plan grid did: rows filled, and the plan's rows it could
// not fill, each with why ("not selected", "not found", DHCP left to the DHCP choice).
struct PlanFill {
    int filledRows = 0;
    std::vector<std::string> leftOut;
};

// Fills the planned address, gateway, netmask and DNS of every grid row whose MAC has a static row in
// the plan; a grid row the plan does not name keeps the settings it was found with, so the static run
// leaves it as it is. `listed` are the devices the window lists, to tell "not selected" from "not found".
PlanFill FillFromAddressPlan(BatchPlan& plan, const AddressPlan& addressPlan,
                             const std::vector<tComUnitInfo>& listed);

}  // namespace nodequest
