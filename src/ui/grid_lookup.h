#pragma once

#include <vector>

#include "common/grid_model.h"
#include "discovery/device_record.h"

namespace nodequest {

// The records of the device list whose ip and mac equal the row's IP and MAC cells (case-sensitive),
// in list order.
std::vector<const tComUnitInfo*> RecordsOfRow(const std::vector<tComUnitInfo>& devices, const GridModel& grid,
                                              int row);

// The grid rows whose IP and MAC cells are these, in grid order.
std::vector<int> RowsWith(const GridModel& grid, const std::string& ip, const std::string& mac);

// True when the row is a UPnP row: its MAC cell contains "NULL".
bool IsUpnpRow(const GridModel& grid, int row);

}  // namespace nodequest
