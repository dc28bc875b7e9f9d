/*
 * Works out the grid's context-menu state for the current row from the device records matched to
 * that row, the selection size and the command-file mode. Maintenance items are only ever switched
 * on, once for each record matched to the current row, so a single matching non-recorder record
 * shows all of them.
 */
#include "ui/grid_menu.h"

#include "discovery/onvif_rows.h"
#include "discovery/reply_parser.h"
#include "ui/grid_lookup.h"

namespace nodequest {
namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isRecorderType(const tComUnitInfo& record) {
    const auto name = fieldText(record.name);
    const auto proj = fieldText(record.proj);
    // These are substring tests, so any project containing VD or TESTER counts as a recorder type,
    // wherever the letters appear.
    return contains(name, "DVR") || contains(name, "NVR") || contains(proj, "DVR") || contains(proj, "NVR") ||
           contains(proj, "VD") || contains(proj, "TESTER");
}

void showMaintenanceItems(const tComUnitInfo& record, GridMenuState& menu) {
    if (!isRecorderType(record)) {
        menu.softwareUpgradeVisible = menu.configUploadVisible = menu.factoryDefaultVisible = true;
        menu.restartVisible = true;
        return;
    }
    const auto proj = fieldText(record.proj);
    // Recorders matched only by DVR or NVR get Restart; projects containing VD or TESTER get no
    // maintenance item at all.
    if (!contains(proj, "VD") && !contains(proj, "TESTER")) {
        menu.restartVisible = true;
    }
}

}  // namespace

GridMenuState GridMenuRules(const std::vector<tComUnitInfo>& devices, const GridModel& grid, int currentRow,
                            std::size_t selectedCount, const MessageCatalogue& texts, bool commandFileMode,
                            const std::string& buttonName) {
    GridMenuState menu;
    const bool rowsToActOn = !devices.empty() && selectedCount > 0;
    // An empty device list, an empty selection or a UPnP row shows no maintenance items.
    if (rowsToActOn && !IsUpnpRow(grid, currentRow)) {
        for (const auto* record : RecordsOfRow(devices, grid, currentRow)) {
            showMaintenanceItems(*record, menu);
        }
    }
    // Any "NULL" in the netmask cell disables Network Setup.
    menu.networkSetupEnabled = rowsToActOn && !contains(grid.cell(kColNetmask, currentRow), "NULL");
    const bool batch = selectedCount >= 2;
    menu.networkSetupCaption = texts.item(batch ? item_key::kBatchNetworkSetup : item_key::kNetworkSetup);
    // Browse and info need exactly one selected row.
    menu.browseEnabled = menu.infoEnabled = rowsToActOn && !batch;
    menu.getConfigVisible = commandFileMode;
    menu.getConfigEnabled = rowsToActOn;
    menu.getConfigCaption = commandFileMode ? buttonName : std::string();
    // Camera commands appear only for rows whose project cell equals the ONVIF project exactly.
    menu.cameraCommandsVisible = rowsToActOn && grid.cell(kColProj, currentRow) == kOnvifProject;
    return menu;
}

}  // namespace nodequest
