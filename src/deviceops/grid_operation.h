#pragma once

#include <vector>

#include "deviceops/operation_table.h"
#include "deviceops/orva_thread.h"
#include "discovery/onvif_rows.h"
#include "discovery/reply_parser.h"
#include "ui/grid_selection.h"

namespace nodequest {

// A device operation started from the main window: its devices taken from the grid, and where their
// results go back.
class GridOperation {
  public:
    // Plans the operation over the grid rows and empties the result cells of the rows it acts on: column 7
    // (every column from 7 for the configuration queries) gets " ".
    // ONVIF rows are asked at the device service their search found (`onvifRows`).
    GridOperation(DeviceOperation operation, GridModel& grid, const GridSelection& selection,
                  const std::vector<OnvifRow>& onvifRows = {});

    // One worker per planned row, numbered by its grid row.
    const std::vector<DeviceJob>& jobs() const { return m_jobs; }
    DeviceOperation operation() const { return m_operation; }

    // Writes a finished worker's texts from column 7 on: into the row it was planned for, or, for the
    // selected-row operations, into every selected row that still shows the worker's IP and MAC.
    void writeResult(const DeviceResult& result, GridModel& grid, const GridSelection& selection) const;

  private:
    DeviceOperation m_operation;
    std::vector<DeviceJob> m_jobs;
};

}  // namespace nodequest
