#pragma once

#include <functional>
#include <string>
#include <vector>

#include "netconfig/plan_check.h"
#include "netconfig/single_setup.h"

namespace nodequest {

// The ID and password of a plan run: one for every device that asks for a sign-in.
struct PlanSignIn {
    std::string id = "Admin";
    std::string password;
};

// Sends every ready row through the single-device setup, one exchange per device. A row whose device
// refuses (its ID and password, the command, or a check of the setup) becomes refused with the device's
// text; a sent row stays not verified until a search shows its planned settings. Other rows are left
// as they are. `rowDone` is told of each row sent, in plan order.
void SendAddressPlan(std::vector<PlanRowReport>& reports, DeviceTable& devices, SetupTransport& transport,
                     const PlanSignIn& signIn, const CatalogueLookup& text, Log& log,
                     const std::function<void(const PlanRowReport&)>& rowDone = {});

// Marks every sent row whose device the search found with its planned settings verified; true when no
// sent row is left unverified.
bool VerifyAddressPlan(std::vector<PlanRowReport>& reports, const std::vector<tComUnitInfo>& found);

}  // namespace nodequest
