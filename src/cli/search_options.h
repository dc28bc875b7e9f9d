#pragma once

#include <string>

#include "common/project_names.h"
#include "discovery/search_request.h"
#include "platform/log.h"

namespace nodequest::cli {

// The search options of the command line, as the main window's choices.
struct SearchOptions {
    std::string adapter;
    std::string delay = "middle";
    std::string relay;
    std::string protocol = "TCP";
    std::string project{kAllProjects};
    int sortColumn = 0;
    std::string format = "table";
    bool upnp = false;       // add the UPnP cameras' rows (project "ALL" or "UPNP")
    bool onvif = false;      // add the ONVIF devices' rows
    std::string onvifRange;  // and probe these addresses for them ("FIRST-LAST")
    bool check = false;      // print what looks wrong after the table
    std::string since;       // an earlier search's export to compare with
};

// Fills the request from the options and this host's adapters; "" when it can run, else the reason.
std::string BuildSearchRequest(const SearchOptions& options, SearchRequest& request, Log& log);

}  // namespace nodequest::cli
