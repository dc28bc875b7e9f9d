#include "ui/grid_sort.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace nodequest {
namespace {

constexpr int kIpColumn = 3;
constexpr int kPortColumn = 4;

struct SortRow {
    std::string key;  // the sort cell, "@", then the row's cells each followed by a line break
    unsigned long long number = 0;
    std::wstring foldedCell;  // case-insensitive text keys: the sort cell and the whole key, folded
    std::wstring foldedKey;
    std::vector<std::string> cells;
};

unsigned long long addressValue(const std::string& text) {
    unsigned int octets[4] = {};
    std::sscanf(text.c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2], &octets[3]);
    // Each octet is taken modulo 256, as it would be when packed into a 32-bit number.
    return (octets[0] & 0xffu) << 24 | (octets[1] & 0xffu) << 16 | (octets[2] & 0xffu) << 8 |
           (octets[3] & 0xffu);
}

unsigned long long leadingNumber(const std::string& text) {
    unsigned int value = 0;
    std::sscanf(text.c_str(), "%u", &value);
    return value;
}

// Case-insensitive text: the sort cell decides, then the row's whole text, then its bytes, so that the
// order never depends on where the rows stood.
bool textBefore(const TextCollation& collation, const SortRow& a, const SortRow& b) {
    if (const int order = collation.compare(a.foldedCell, b.foldedCell); order != 0) {
        return order < 0;
    }
    if (const int order = collation.compare(a.foldedKey, b.foldedKey); order != 0) {
        return order < 0;
    }
    return a.key < b.key;
}

}  // namespace

void SortRows(GridModel& grid, int column, SortKey key, bool descending, const std::locale& locale) {
    const int rowCount = grid.rowCount();
    if (rowCount - 1 < 2) {
        return;
    }
    const TextCollation collation(locale);
    std::vector<SortRow> rows;
    rows.reserve(rowCount - 1);
    for (int row = 1; row < rowCount; ++row) {
        SortRow sortRow;
        sortRow.key = grid.cell(column, row) + "@";
        for (int c = 0; c < grid.columnCount(); ++c) {
            sortRow.cells.push_back(grid.cell(c, row));
            sortRow.key += grid.cell(c, row) + "\n";
        }
        if (key == SortKey::kAddress) {
            sortRow.number = addressValue(grid.cell(column, row));
        } else if (key == SortKey::kNumber) {
            sortRow.number = leadingNumber(grid.cell(column, row));
        } else if (key == SortKey::kTextNoCase) {
            sortRow.foldedCell = collation.folded(grid.cell(column, row));
            sortRow.foldedKey = collation.folded(sortRow.key);
        }
        rows.push_back(std::move(sortRow));
    }
    std::stable_sort(rows.begin(), rows.end(), [key, &collation](const SortRow& a, const SortRow& b) {
        switch (key) {
            case SortKey::kAddress:
            case SortKey::kNumber:
                return a.number < b.number;
            case SortKey::kTextNoCase:
                return textBefore(collation, a, b);
            default:
                return a.key < b.key;
        }
    });
    if (descending) {
        std::reverse(rows.begin(), rows.end());
    }
    // Rows are written back cell by cell, so no cell text can break the row apart.
    for (int row = 1; row < rowCount; ++row) {
        const auto& cells = rows[row - 1].cells;
        for (int c = 0; c < grid.columnCount(); ++c) {
            grid.setCell(c, row, cells[c]);
        }
    }
}

void SortGrid(GridModel& grid, int column, bool descending, const std::locale& locale) {
    const SortKey key = column == kIpColumn     ? SortKey::kAddress
                        : column == kPortColumn ? SortKey::kNumber
                                                : SortKey::kTextNoCase;
    SortRows(grid, column, key, descending, locale);
}

}  // namespace nodequest
