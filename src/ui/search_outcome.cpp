#include "ui/search_outcome.h"

#include <cctype>

#include "ui/grid_sort.h"

namespace nodequest {
namespace {

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i]) {
            return false;
        }
    }
    return true;
}

void enableButtons(SearchButtons& buttons, bool firmwareEnabled) {
    buttons.searchEnabled = true;
    buttons.searchCaption = "Nodequest";
    buttons.firmwareEnabled = firmwareEnabled;
    buttons.delayEnabled = true;
}

}  // namespace

bool ProjectIncludesUpnp(std::string_view project) {
    return equalsIgnoringCase(project, "ALL") || equalsIgnoringCase(project, "UPNP");
}

SearchOutcome FinishSearch(DeviceTable& table, int sortColumn, std::string_view project, bool upnpChecked,
                           SearchButtons buttons) {
    SearchOutcome outcome;
    GridModel& grid = table.grid;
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
    if (!ProjectIncludesUpnp(project)) {
        enableButtons(buttons, true);
    }
    outcome.buttons = buttons;
    return outcome;
}

}  // namespace nodequest
