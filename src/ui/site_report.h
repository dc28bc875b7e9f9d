#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/run_results.h"

namespace nodequest {

// A table of the report: titled columns and rows of plain text (escaped when rendered). A marked row is
// drawn as needing attention.
struct ReportTable {
    std::string title;
    std::string note;  // one line under the title, "" when none
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marked;  // per row
    // A table with pictures draws, in that column, each row's JPEG bytes where there are any ("" none).
    int pictureColumn = -1;
    std::vector<std::string> pictures = {};  // per row
};

// One bar of the summary's chart.
struct ReportBar {
    std::string label;
    int count = 0;
};

// Everything the handover report shows, in order: the summary's counts and chart, then its tables.
// Sections are data: what a later kind of device or run adds is one more table.
struct SiteReport {
    std::string title = "Site handover report";
    std::string generated;  // when it was made, as shown
    std::vector<std::pair<std::string, std::string>> summary;
    std::string chartTitle;
    std::vector<ReportBar> chart;
    std::vector<ReportTable> tables;
    // Who signs the printed report at handover, each with a name, a signature and a date.
    std::vector<std::string> signatories = {"Installer", "Customer"};
};

// The report of a site from the devices (rows of a search export) and the results of runs on them.
// Problems come from the rows' own "problems" and from the rules the devices show among themselves. The
// runs on ONVIF cameras (clocks, passwords, snapshots) make one table of the cameras together.
SiteReport BuildSiteReport(const std::vector<nlohmann::json>& devices, const std::vector<RunResults>& runs,
                           const std::string& generated);

}  // namespace nodequest
