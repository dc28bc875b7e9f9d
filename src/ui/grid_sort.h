#pragma once

#include "ui/grid_model.h"

namespace nodequest {

// Sorts the device rows (1 .. rowCount-1) by one column: the IP column by its dotted address as a
// number, the Port column by its leading decimal number, every other column by case-insensitive text;
// equal keys fall back to the row's whole text. Descending writes the rows back in reverse key order.
void SortGrid(GridModel& grid, int column, bool descending);

}  // namespace nodequest
