/*
 * Loads an address plan into the batch plan grid, matching grid rows to plan rows by canonical
 * MAC. Each grid row with a static plan row gets the planned address, gateway, netmask and DNS.
 * Every other row gets its found address in the allocation column. A second pass over the plan
 * lists the plan rows that could not be used, and why.
 */
#include "netconfig/plan_fill.h"

namespace nodequest {
namespace {

// Plan MACs are compared as stored against a canonical grid MAC; the first match wins.
const PlanRow* planRowFor(const AddressPlan& addressPlan, const std::string& mac) {
    for (const auto& row : addressPlan.rows) {
        if (row.mac == mac) {
            return &row;
        }
    }
    return nullptr;
}

bool gridHasMac(const BatchPlan& plan, const std::string& mac) {
    for (int row = 1; row <= plan.rowCount(); ++row) {
        if (CanonicalMac(plan.grid().cell(kPlanMac, row)) == mac) {
            return true;
        }
    }
    return false;
}

bool listedHasMac(const std::vector<tComUnitInfo>& listed, const std::string& mac) {
    for (const auto& device : listed) {
        if (CanonicalMac(fieldText(device.mac)) == mac) {
            return true;
        }
    }
    return false;
}

}  // namespace

PlanFill FillFromAddressPlan(BatchPlan& plan, const AddressPlan& addressPlan,
                             const std::vector<tComUnitInfo>& listed) {
    PlanFill fill;
    GridModel& grid = plan.grid();
    for (int row = 1; row <= plan.rowCount(); ++row) {
        const PlanRow* planned = planRowFor(addressPlan, CanonicalMac(grid.cell(kPlanMac, row)));
        // The found address goes into the allocation column, so the static run sends the device
        // the address it already has; gateway, netmask and DNS stay as they were.
        if (planned == nullptr || planned->dhcp) {
            grid.setCell(kPlanAllocation, row, grid.cell(kPlanFoundIp, row));
            continue;
        }
        grid.setCell(kPlanAllocation, row, planned->planned.ip);
        grid.setCell(kPlanGateway, row, planned->planned.gateway);
        grid.setCell(kPlanNetmask, row, planned->planned.netmask);
        grid.setCell(kPlanDns, row, planned->planned.dns);
        ++fill.filledRows;
    }
    // A plan row whose MAC is not in the grid is "not selected" when a listed device has it and
    // "not found" otherwise. A DHCP row whose MAC is in the grid is listed too, since its grid row
    // only got its found address.
    for (const auto& row : addressPlan.rows) {
        const std::string where = row.mac + " (line " + std::to_string(row.line) + "): ";
        if (!gridHasMac(plan, row.mac)) {
            fill.leftOut.push_back(where + (listedHasMac(listed, row.mac) ? "not selected" : "not found"));
        } else if (row.dhcp) {
            fill.leftOut.push_back(where + "DHCP, given by the DHCP choice");
        }
    }
    return fill;
}

}  // namespace nodequest
