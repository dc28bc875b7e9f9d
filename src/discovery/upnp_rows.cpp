/*
 * Turns UPnP entries into device records and records into grid rows. UpnpRecordFromEntry takes a
 * maker-specific name plus the host and port of the presentation URL, dropping entries it cannot
 * place. ApplyUpnpRows then sizes the grid, appends each record to the table's devices and writes
 * it into the last rows.
 */
#include "discovery/upnp_rows.h"

#include "common/project_names.h"
#include "platform/text_compare.h"

namespace nodequest {
namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

struct UpnpAddress {
    std::string ip;
    std::string port;
};

// "http://host[:port]/..." gives host and port ("80" without one); no "//" or no "/" after the host: none.
std::optional<UpnpAddress> addressOf(const std::string& presentationUrl) {
    const std::size_t slashes = presentationUrl.find("//");
    if (slashes == std::string::npos) {
        return std::nullopt;
    }
    const std::string afterSlashes = presentationUrl.substr(slashes + 2);
    const std::size_t hostEnd = afterSlashes.find('/');
    if (hostEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::string host = afterSlashes.substr(0, hostEnd);
    const std::size_t colon = host.find(':');
    if (colon == std::string::npos) {
        return UpnpAddress{host, "80"};
    }
    // Everything after the first ":" becomes the port text, which is not checked to be a number.
    return UpnpAddress{host.substr(0, colon), host.substr(colon + 1)};
}

void writeRow(const tComUnitInfo& record, int row, GridModel& grid) {
    grid.setCell(kColModel, row, fieldText(record.model));
    grid.setCell(kColProj, row, fieldText(record.proj));
    grid.setCell(kColName, row, fieldText(record.name));
    grid.setCell(kColIp, row, fieldText(record.ip));
    grid.setCell(kColPort, row, fieldText(record.trigger_port));
    grid.setCell(kColNetmask, row, fieldText(record.netmask));
    grid.setCell(kColMac, row, fieldText(record.mac));
}

}  // namespace

// Starts from EmptyRecord, so every field other than the six set here keeps the value that record
// gives it.
tComUnitInfo RecordWithoutSettings() {
    tComUnitInfo record = EmptyRecord();
    setField(record.netmask, kUpnpNullText);
    setField(record.gateway, kUpnpNullText);
    setField(record.dns, kUpnpNullText);
    setField(record.mac, kUpnpNullText);
    setField(record.dev, kUpnpNullText);
    setField(record.note, kUpnpNullText);
    return record;
}

std::optional<tComUnitInfo> UpnpRecordFromEntry(const UpnpEntry& entry) {
    const std::string& maker = entry.text(kUpnpManufacturerName);
    tComUnitInfo record = RecordWithoutSettings();
    // AXIS is tested first, so a maker text containing both names is taken as Axis; Axis rows are
    // named by the Description text.
    if (contains(maker, "AXIS")) {
        setField(record.model, kAxisModel);
        setField(record.proj, kAxisModel);
        setField(record.name, entry.text(kUpnpDescription));
    } else if (contains(maker, "Vivotek")) {
        const std::string& friendlyName = entry.text(kUpnpFriendlyName);
        const std::size_t open = friendlyName.find('(');
        if (open == std::string::npos) {
            return std::nullopt;
        }
        setField(record.model, kVivotekModel);
        setField(record.proj, kVivotekModel);
        // The name is the text before the first "(", trailing space included: "Lobby (x)" gives
        // "Lobby ".
        setField(record.name, std::string_view(friendlyName).substr(0, open));
    } else {
        return std::nullopt;
    }
    const std::optional<UpnpAddress> address = addressOf(entry.text(kUpnpPresentationUrl));
    if (!address) {
        return std::nullopt;
    }
    setField(record.ip, address->ip);
    setField(record.trigger_port, address->port);
    return record;
}

std::vector<tComUnitInfo> UpnpRecordsFromEntries(const std::vector<UpnpEntry>& entries) {
    std::vector<tComUnitInfo> records;
    for (const UpnpEntry& entry : entries) {
        if (std::optional<tComUnitInfo> record = UpnpRecordFromEntry(entry)) {
            records.push_back(*record);
        }
    }
    return records;
}

UpnpRowsOutcome ApplyUpnpRows(const std::vector<tComUnitInfo>& records, std::string_view projectText,
                              bool foundFlag, DeviceTable& table) {
    GridModel& grid = table.grid;
    // With project "UPNP" the grid is cut to its first row before counting, so the search's own
    // rows are discarded and the UPnP records follow row 0.
    if (EqualsNoCase(projectText, "UPNP")) {
        grid.setRowCount(1);
    }
    const int count = static_cast<int>(records.size());
    // Example: project "ALL", no device from the search and two rows (row 0 and blank row 1);
    // three records give 2 + 3 - 1 = 4 rows and firstRow 1, so the blank row is overwritten.
    const bool reuseBlankRow = EqualsNoCase(projectText, kAllProjects) && !foundFlag;
    grid.setRowCount(grid.rowCount() + count - (reuseBlankRow ? 1 : 0));
    // Fewer than two rows means no device row at all; for example "ALL" with no search device and
    // no records gives 2 + 0 - 1 = 1, and the outcome reports zero devices with the firmware
    // button off.
    if (grid.rowCount() < 2) {
        grid.clearRows(2);
        table.nextRow = 1;
        return UpnpRowsOutcome{0, false};
    }
    const int firstRow = grid.rowCount() - count;
    for (int index = 0; index < count; ++index) {
        table.devices.push_back(records[index]);
        writeRow(records[index], firstRow + index, grid);
    }
    table.nextRow = grid.rowCount();
    // The count is every row but row 0, so it includes rows the search itself left, not only the
    // UPnP ones.
    return UpnpRowsOutcome{grid.rowCount() - 1, true};
}

std::string DevicesFoundText(int count, std::string_view foundText) {
    return std::to_string(count) + " " + std::string(foundText);
}

}  // namespace nodequest
