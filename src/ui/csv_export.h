#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/grid_model.h"
#include "common/message_catalogue.h"
#include "platform/log.h"

namespace nodequest {

// The export file's content: the eight default titles each followed by ",", then every grid row from row 1
// with each cell followed by ","; lines end with a line feed. Titles in the catalogue's language; the
// overload without a catalogue uses the built-in English titles.
// Every cell below the titles came from a device, so none may break its line or run as a formula in a
// spreadsheet: a cell holding a comma, a double quote or a line break is quoted (RFC 4180), one starting
// with "=", "+", "-", "@", a tab or a carriage return gets a leading "'", and a trailing line break is
// dropped (ShownText). Other cells are written as they are.
std::string CsvText(const GridModel& grid, const MessageCatalogue& catalogue);
std::string CsvText(const GridModel& grid);

// One line of a report in CSV: the cells guarded as the export's device cells, separated by "," (none
// after the last) and ended by a line feed.
std::string CsvLine(const std::vector<std::string>& cells);

// "Nodequest_yyyy-mm-dd hh-mm-ss.csv" for the given local time.
std::string CsvFileName(const std::tm& localTime);

// Where an export goes unless the operator chooses otherwise: beside the program when that folder is
// writable, else the documents folder.
std::filesystem::path CsvExportFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& documentsFolder);

// The file an export proposes: the folder and the name for `now` in local time.
std::filesystem::path CsvExportPath(const std::filesystem::path& folder, std::time_t now);

// Writes the grid into the file, replacing a file of that name only once the whole text is written.
// Logs "Fname[%s]" and, once the file is created, "RowCount[%d] ColCount[%d]". False when the file could
// not be created or any write, its close or the replacement failed.
bool ExportCsv(const std::filesystem::path& file, const GridModel& grid, const MessageCatalogue& catalogue,
               Log& log);

}  // namespace nodequest
