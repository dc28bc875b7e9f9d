/*
 * Links grid rows and device records through the IP and MAC cells, which together act as a row's
 * key. RecordsOfRow and RowsWith both scan linearly and return every match, so a repeated IP and
 * MAC pair gives several results.
 */
#include "ui/grid_lookup.h"

#include "discovery/reply_parser.h"

namespace nodequest {

std::vector<const tComUnitInfo*> RecordsOfRow(const std::vector<tComUnitInfo>& devices, const GridModel& grid,
                                              int row) {
    std::vector<const tComUnitInfo*> records;
    const auto& ip = grid.cell(kColIp, row);
    const auto& mac = grid.cell(kColMac, row);
    for (const auto& record : devices) {
        if (fieldText(record.ip) == ip && fieldText(record.mac) == mac) {
            records.push_back(&record);
        }
    }
    return records;
}

std::vector<int> RowsWith(const GridModel& grid, const std::string& ip, const std::string& mac) {
    std::vector<int> rows;
    // Row 0 holds the titles and is skipped.
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(kColIp, row) == ip && grid.cell(kColMac, row) == mac) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool IsUpnpRow(const GridModel& grid, int row) {
    // This is a substring test, so any MAC cell containing "NULL" anywhere counts.
    return grid.cell(kColMac, row).find("NULL") != std::string::npos;
}

}  // namespace nodequest
