#include "deviceops/upgrade_selection.h"

#include "discovery/reply_parser.h"
#include "ui/grid_lookup.h"

namespace nodequest {

std::vector<UpgradeTarget> SelectedUpgradeTargets(const std::vector<tComUnitInfo>& devices,
                                                  const GridModel& grid,
                                                  const std::vector<tRowSelected>& selection) {
    std::vector<UpgradeTarget> targets;
    for (const tComUnitInfo& record : devices) {
        for (const tRowSelected& selected : selection) {
            if (grid.cell(kColIp, selected.row) == fieldText(record.ip) &&
                grid.cell(kColMac, selected.row) == fieldText(record.mac) && !IsUpnpRow(grid, selected.row)) {
                targets.push_back(
                    {std::string(fieldText(record.ip)), std::string(fieldText(record.trigger_port))});
            }
        }
    }
    return targets;
}

std::optional<UpgradeTarget> RowUpgradeTarget(const std::vector<tComUnitInfo>& devices, const GridModel& grid,
                                              int row) {
    const std::vector<const tComUnitInfo*> records = RecordsOfRow(devices, grid, row);
    if (records.empty() || IsUpnpRow(grid, row)) {
        return std::nullopt;
    }
    const tComUnitInfo& record = *records.front();
    return UpgradeTarget{std::string(fieldText(record.ip)), std::string(fieldText(record.trigger_port))};
}

}  // namespace nodequest
