#pragma once

#include <string_view>
#include <vector>

#include "discovery/port_forward_engine.h"
#include "discovery/upnp_rows.h"

namespace nodequest {

// The result thread's part: waits for the engine without limit and builds the records of the listed
// entries. Runs off the window's thread.
std::vector<tComUnitInfo> CollectUpnpRecords(CPortForwardEngine& engine);

// The window's part: closes the end event and adds the rows; the outcome sets the status label and the
// firmware-version button.
UpnpRowsOutcome FinishUpnpSearch(CPortForwardEngine& engine, const std::vector<tComUnitInfo>& records,
                                 std::string_view projectText, bool foundFlag, DeviceTable& table);

}  // namespace nodequest
