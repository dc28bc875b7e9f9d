#include "ui/csv_export.h"

namespace nodequest {
namespace {

constexpr const char* kDefaultTitles[] = {"Model", "Project", "Name", "IP",
                                          "Port",  "Netmask", "MAC",  "Firmware"};

}  // namespace

std::string CsvText(const GridModel& grid) {
    std::string text;
    for (const char* title : kDefaultTitles) {
        text += title;
        text += ',';
    }
    text += '\n';
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            text += grid.cell(column, row);
            text += ',';
        }
        text += '\n';
    }
    return text;
}

}  // namespace nodequest
