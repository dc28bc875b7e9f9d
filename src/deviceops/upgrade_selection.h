#pragma once

#include <optional>
#include <vector>

#include "common/grid_model.h"
#include "deviceops/upgrade_run.h"
#include "discovery/device_record.h"
#include "ui/grid_selection.h"

namespace nodequest {

// The devices an upgrade of several selected rows works on: for each record of the device list (in list
// order) and each selected row whose IP and MAC cells equal the record's, the record's IP and port,
// except for UPnP rows.
std::vector<UpgradeTarget> SelectedUpgradeTargets(const std::vector<tComUnitInfo>& devices,
                                                  const GridModel& grid,
                                                  const std::vector<tRowSelected>& selection);

// The device an upgrade of one row works on: the first record whose IP and MAC equal the row's cells, none
// for a UPnP row or a row without a record.
std::optional<UpgradeTarget> RowUpgradeTarget(const std::vector<tComUnitInfo>& devices, const GridModel& grid,
                                              int row);

}  // namespace nodequest
