#pragma once

#include <string>
#include <vector>

#include "common/grid_model.h"
#include "common/message_catalogue.h"
#include "platform/log.h"

namespace nodequest {

// The eight titles of a grid without command columns: Model, Project, Name, IP, Port, Netmask, MAC,
// Firmware, in the catalogue's language.
std::vector<std::string> DefaultColumnTitles(const MessageCatalogue& catalogue);

// The grid's titles: the first seven default titles, then one per command section in command-file mode,
// else "Firmware".
std::vector<std::string> GridTitles(const MessageCatalogue& catalogue, bool commandFileMode,
                                    const std::vector<std::string>& commandSectionNames);

// Sets the column count to the number of titles and writes them into row 0.
void WriteTitles(GridModel& grid, const std::vector<std::string>& titles);

// Design widths in pixels: the eight default columns, or in command-file mode the first seven and one
// column per command section at the grid's default of 64.
std::vector<int> DesignColumnWidths(bool commandFileMode, int commandSectionCount);

// Each column's share of the summed widths; empty when the sum is below 1. Logs each column's width with
// the running sum, then each share.
std::vector<float> ColumnShares(const std::vector<int>& widths, Log& log);

// Each column at least its minimum (what its title needs), the pixels taken from the columns with the most
// room above their own minimums, so that the row keeps its width where it can.
std::vector<int> WithMinimumWidths(std::vector<int> widths, const std::vector<int>& minimums);

// Column widths after a resize: a column with a share above 0 gets share × width (less 20 pixels for the
// scroll bar when more rows fit than the grid has), truncated; other columns keep their width.
std::vector<int> ResizedColumnWidths(const std::vector<float>& shares, std::vector<int> widths, int gridWidth,
                                     int visibleRowCount, int rowCount);

}  // namespace nodequest
