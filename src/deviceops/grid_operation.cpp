#include "deviceops/grid_operation.h"

namespace nodequest {
namespace {

bool onSelectedRows(DeviceOperation operation) {
    return operation != DeviceOperation::GetFirmwareVersion && operation != DeviceOperation::QueryAllConfig;
}

bool writesEveryColumn(DeviceOperation operation) {
    return operation == DeviceOperation::QueryAllConfig || operation == DeviceOperation::GetConfig;
}

std::vector<OperationRow> operationRows(const GridModel& grid, const GridSelection& selection) {
    std::vector<OperationRow> rows;
    for (int row = 1; row < grid.rowCount(); ++row) {
        rows.push_back(OperationRow{row, grid.cell(kColProj, row), grid.cell(kColFirmware, row),
                                    selection.isSelected(row)});
    }
    return rows;
}

void writeTexts(GridModel& grid, int row, const std::vector<std::string>& texts) {
    for (std::size_t index = 0; index < texts.size(); ++index) {
        grid.setCell(kColFirmware + static_cast<int>(index), row, texts[index]);
    }
}

}  // namespace

GridOperation::GridOperation(DeviceOperation operation, GridModel& grid, const GridSelection& selection,
                             const std::vector<OnvifRow>& onvifRows)
    : m_operation(operation) {
    for (const PlannedDevice& device : PlanOperation(operation, operationRows(grid, selection))) {
        const int lastColumn = writesEveryColumn(operation) ? grid.columnCount() - 1 : kColFirmware;
        for (int column = kColFirmware; column <= lastColumn; ++column) {
            grid.setCell(column, device.row, " ");
        }
        m_jobs.push_back(DeviceJob{device.row,
                                   grid.cell(kColIp, device.row),
                                   grid.cell(kColPort, device.row),
                                   grid.cell(kColMac, device.row),
                                   device.kind,
                                   {},
                                   {}});
        if (device.kind == kWorkerOnvifInfo || device.kind == kWorkerOnvifClock) {
            DeviceJob& job = m_jobs.back();
            job.serviceUrl = OnvifServiceUrl(onvifRows, job.ip, job.port);
        }
    }
}

void GridOperation::writeResult(const DeviceResult& result, GridModel& grid,
                                const GridSelection& selection) const {
    if (!onSelectedRows(m_operation)) {
        writeTexts(grid, result.row, result.texts);
        return;
    }
    for (const tRowSelected& entry : selection.selected()) {
        if (grid.cell(kColIp, entry.row) == result.ip && grid.cell(kColMac, entry.row) == result.mac) {
            writeTexts(grid, entry.row, result.texts);
        }
    }
}

}  // namespace nodequest
