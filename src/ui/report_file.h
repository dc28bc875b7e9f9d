#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/site_report.h"

namespace nodequest {

// "Generated on yyyy-mm-dd hh:mm by Nodequest <version>" for the local time.
std::string ReportGeneratedText(const std::tm& localTime);

// Writes the report's HTML into the file, replacing a file of that name only once the whole page is
// written. False when it could not be written.
bool WriteReportFile(const std::filesystem::path& file, const SiteReport& report);

}  // namespace nodequest
