#include "discovery/upnp_result_step.h"

namespace nodequest {

std::vector<tComUnitInfo> CollectUpnpRecords(CPortForwardEngine& engine) {
    if (!engine.WaitForEnd()) {
        return {};
    }
    return UpnpRecordsFromEntries(engine.Entries());
}

UpnpRowsOutcome FinishUpnpSearch(CPortForwardEngine& engine, const std::vector<tComUnitInfo>& records,
                                 std::string_view projectText, bool foundFlag, DeviceTable& table) {
    engine.CloseEndEvent();
    return ApplyUpnpRows(records, projectText, foundFlag, table);
}

}  // namespace nodequest
