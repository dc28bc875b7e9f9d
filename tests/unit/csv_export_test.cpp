#include "ui/csv_export.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(CsvExport, TitlesThenEveryCellOfEachRowFollowedByAComma) {
    GridModel grid(8, 3);
    grid.setCell(0, 1, "Cam, \"big\"");
    grid.setCell(3, 1, "10.0.0.2");
    grid.setCell(7, 2, "V1.2");
    EXPECT_EQ(CsvText(grid),
              "Model,Project,Name,IP,Port,Netmask,MAC,Firmware,\n"
              "Cam, \"big\",,,10.0.0.2,,,,,\n"
              ",,,,,,,V1.2,\n");
}

TEST(CsvExport, CommandColumnsWidenRowsButNotTheTitleLine) {
    GridModel grid(10, 2);
    grid.setCell(9, 1, "ok");
    EXPECT_EQ(CsvText(grid), "Model,Project,Name,IP,Port,Netmask,MAC,Firmware,\n,,,,,,,,,ok,\n");
}

}  // namespace
}  // namespace nodequest
