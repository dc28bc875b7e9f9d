#pragma once

#include <string>
#include <string_view>

#include "discovery/reply_parser.h"

namespace nodequest {

// The search, relay-search and delay-time buttons as a search leaves them.
struct SearchButtons {
    bool searchEnabled = false;
    std::string searchCaption = "Searching...";
    bool firmwareEnabled = false;
    bool delayEnabled = false;
};

// What the end of a search shows: status label, found flag, buttons and the selected row.
struct SearchOutcome {
    int deviceRows = 0;
    std::string statusText;
    bool found = false;
    SearchButtons buttons;
    int currentRow = 1;
};

// True when the project box asks for UPnP rows too ("ALL" or "UPNP", any letter case).
bool ProjectIncludesUpnp(std::string_view project);

// The end-of-search step: fixes an empty grid at one blank row, else sorts it ascending by the sort
// column; sets the status text and found flag and restores the buttons unless a UPnP search still runs.
SearchOutcome FinishSearch(DeviceTable& table, int sortColumn, std::string_view project, bool upnpChecked,
                           SearchButtons buttons);

}  // namespace nodequest
