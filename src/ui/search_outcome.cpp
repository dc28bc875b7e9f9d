/*
 * Computes the end-of-search state of the status text and buttons from the grid's row count, the
 * project and the UPnP choice, leaving the grid sorted or padded and returning the buttons for the
 * caller to apply.
 */
#include "ui/search_outcome.h"

#include "common/project_names.h"
#include "platform/text_compare.h"
#include "ui/grid_sort.h"

namespace nodequest {
namespace {

void enableButtons(SearchButtons& buttons, bool firmwareEnabled) {
    buttons.searchEnabled = true;
    buttons.searchCaption = "Nodequest";
    buttons.firmwareEnabled = firmwareEnabled;
    buttons.delayEnabled = true;
}

}  // namespace

bool ProjectIncludesUpnp(std::string_view project) {
    return EqualsNoCase(project, kAllProjects) || EqualsNoCase(project, "UPNP");
}

SearchOutcome FinishSearch(DeviceTable& table, int sortColumn, std::string_view project, bool upnpChecked,
                           SearchButtons buttons) {
    SearchOutcome outcome;
    GridModel& grid = table.grid;
    // Row 0 is the header, so fewer than two rows means no devices; a grid of 5 rows reports 4.
    if (grid.rowCount() < 2) {
        grid.setRowCount(2);
        outcome.statusText = "0 device(s) found!";
    } else {
        SortGrid(grid, sortColumn, false);
        outcome.deviceRows = grid.rowCount() - 1;
        outcome.statusText = std::to_string(outcome.deviceRows) + " device(s) found!";
        outcome.found = true;
    }
    if (!upnpChecked) {
        enableButtons(buttons, outcome.found);
    }
    // A project that excludes UPnP re-enables every button, the firmware button included, even
    // when nothing was found.
    if (!ProjectIncludesUpnp(project)) {
        enableButtons(buttons, true);
    }
    outcome.buttons = buttons;
    return outcome;
}

}  // namespace nodequest
