#pragma once

#include <string>

#include "ui/grid_model.h"

namespace nodequest {

// The export file's text: the eight default column titles, then every device row's cells from column 0
// to the last, each followed by ","; lines end with a line feed; nothing is quoted.
std::string CsvText(const GridModel& grid);

}  // namespace nodequest
