/*
 * Splits the end of a UPnP search into two steps: records are collected once the engine ends, then
 * its end event is closed and ApplyUpnpRows writes the rows.
 */
#include "discovery/upnp_result_step.h"

namespace nodequest {

std::vector<tComUnitInfo> CollectUpnpRecords(CPortForwardEngine& engine) {
    if (!engine.waitForEnd()) {
        return {};
    }
    return UpnpRecordsFromEntries(engine.entries());
}

UpnpRowsOutcome FinishUpnpSearch(CPortForwardEngine& engine, const std::vector<tComUnitInfo>& records,
                                 std::string_view projectText, bool foundFlag, DeviceTable& table) {
    engine.closeEndEvent();
    return ApplyUpnpRows(records, projectText, foundFlag, table);
}

}  // namespace nodequest
