#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/log.h"
#include "ui/grid_model.h"
#include "ui/message_catalogue.h"

namespace nodequest {

// The export file's content: the eight default titles each followed by ",", then every grid row from row 1
// with each cell followed by ","; lines end with a line feed and nothing is quoted. Titles in the
// catalogue's language; the overload without a catalogue uses the built-in English titles.
std::string CsvText(const GridModel& grid, const MessageCatalogue& catalogue);
std::string CsvText(const GridModel& grid);

// "Nodequest_yyyy-mm-dd hh-mm-ss.csv" for the given local time.
std::string CsvFileName(const std::tm& localTime);

// Where an export goes: beside the program when that folder is writable, else the documents folder.
std::filesystem::path CsvExportFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& documentsFolder);

// Writes the grid into the folder under the name for `now` (local time), replacing a file of that name.
// Logs "Fname[%s]" and "RowCount[%d] ColCount[%d]". Returns the path written, or an empty path when the
// file could not be created.
std::filesystem::path ExportCsv(const std::filesystem::path& folder, const GridModel& grid,
                                const MessageCatalogue& catalogue, std::time_t now, Log& log);

}  // namespace nodequest
