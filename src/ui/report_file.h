#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/site_report.h"

namespace nodequest {

// "Generated on yyyy-mm-dd hh:mm by Nodequest <version>" for the local time.
std::string ReportGeneratedText(const std::tm& localTime);

// Reads the pictures a snapshot run names into `run.pictures`: each row's "file" as it stands, else beside
// the results file. Files that cannot be read, are larger than a snapshot may be, or do not start as a
// JPEG are left out, and the report says so in the picture's place.
void LoadSnapshotPictures(RunResults& run, const std::filesystem::path& resultsFile);

// Writes the report's HTML into the file, replacing a file of that name only once the whole page is
// written. False when it could not be written.
bool WriteReportFile(const std::filesystem::path& file, const SiteReport& report);

}  // namespace nodequest
