#pragma once

#include <locale>

#include "common/grid_model.h"
#include "ui/text_collation.h"

namespace nodequest {

// How a sort reads the cells of its column.
enum class SortKey {
    kText,        // byte order
    kTextNoCase,  // case-insensitive, in the collation of a locale
    kAddress,     // leading dotted address as a 32-bit number
    kNumber,      // leading unsigned decimal number
};

// Sorts rows 1 .. rowCount-1 by one column; equal keys fall back to the row's whole text. Descending
// writes the rows back in reverse key order. Rows move whole, whatever their cells hold.
void SortRows(GridModel& grid, int column, SortKey key, bool descending,
              const std::locale& locale = UserLocale());

// The device grid's sort: the IP column by address, the Port column by number, the rest by
// case-insensitive text in the operator's locale.
void SortGrid(GridModel& grid, int column, bool descending, const std::locale& locale = UserLocale());

}  // namespace nodequest
