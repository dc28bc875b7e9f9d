#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid_model.h"
#include "common/project_names.h"
#include "discovery/device_record.h"
#include "platform/log.h"

namespace nodequest {

// Grid columns a device row fills.
enum DeviceColumn : int {
    kColModel = 0,
    kColProj = 1,
    kColName = 2,
    kColIp = 3,
    kColPort = 4,
    kColNetmask = 5,
    kColMac = 6,
    kColFirmware = 7,
};

// The found devices: the device list in the order they were added, the grid that shows them and the
// row the next accepted device fills. The project filter is the text of the window's project box.
struct DeviceTable {
    std::vector<tComUnitInfo> devices;
    GridModel grid;
    int nextRow = 1;
    std::string projectFilter{kAllProjects};

    // What a search does before it sends: empties the list and the grid rows, next row 1.
    void reset();
    // The first record whose ip and mac texts equal the given ones, or nullptr.
    const tComUnitInfo* findRecord(std::string_view ip, std::string_view mac) const;
};

// Fills a zeroed record from one reply text; returns the flag when it is 0 or 1, else -1
// (logging "flag(%02d) not implemented.").
int ParseReplyText(std::string_view text, tComUnitInfo& record, Log& log);

// True when the text holds at least five ":".
bool GetMacFromCString(std::string_view text);

// The project filter of the window's project box P.
bool MatchesProjectFilter(std::string_view value, std::string_view projectFilter);

// The firmware column text of a note, or false when the note names no network type.
bool FirmwareFromNote(std::string_view note, std::string& firmware);

// Writes the record into the grid row: model to MAC, and the firmware when its note names a network type.
void WriteDeviceRow(GridModel& grid, int row, const tComUnitInfo& record);

// Calls `visit` for every NUL-terminated text laid one after another in the buffer, from offset 0 until
// the buffer ends or a text is empty (the first text is visited even when empty). Texts are bounded by
// the buffer, so a missing final NUL never reads past it.
void ForEachPlainText(const char* buffer, std::size_t length,
                      const std::function<void(std::string_view)>& visit);

// Walks a decoded payload: parses each text, skips duplicates (same ip and mac), applies the project
// filter, writes grid rows and appends to the device list. Returns the number of new device texts.
int ParserPlainPkg(const char* buffer, std::size_t length, DeviceTable& table, Log& log);

}  // namespace nodequest
