/*
 * Turns a finished search's grid into JSON rows for export. Each grid row is matched back to its
 * device record by IP and MAC cells, or to EmptyRecord() when none matches, then converted with
 * RecordToJson. The firmware and source keys are added afterwards, and keys from any ONVIF row at
 * the same IP are merged in.
 */
#include "ui/search_rows.h"

#include "discovery/onvif_json.h"
#include "discovery/record_json.h"
#include "ui/shown_text.h"

namespace nodequest {

std::vector<nlohmann::json> SearchRows(const SearchResult& result) {
    const GridModel& grid = result.table.grid;
    std::vector<nlohmann::json> rows;
    // Starts at grid row 1, so row 0 never becomes a JSON row; when the outcome reports nothing
    // found the loop never runs and the result is empty.
    for (int row = 1; row < grid.rowCount() && result.outcome.found; ++row) {
        const tComUnitInfo* record = result.table.findRecord(grid.cell(kColIp, row), grid.cell(kColMac, row));
        nlohmann::json json = RecordToJson(record ? *record : EmptyRecord());
        json["firmware"] = std::string(ShownText(grid.cell(kColFirmware, row)));
        const bool upnpRow = grid.cell(kColMac, row).find("NULL") != std::string::npos;
        json["source"] = upnpRow ? "upnp" : result.throughRelay ? "relay" : "broadcast";
        for (const OnvifRow& onvif : result.onvifRows) {
            if (onvif.ip == grid.cell(kColIp, row)) {
                AddOnvifKeys(onvif.responder, json);  // a family row that also answers ONVIF keeps its source
                if (!onvif.familyRow) {
                    json["source"] = "onvif";
                }
                break;
            }
        }
        rows.push_back(std::move(json));
    }
    return rows;
}

}  // namespace nodequest
