/*
 * Checks GridOperation, which at construction picks the target rows of a device operation. It
 * builds one DeviceJob per row carrying its ip, port, mac and worker kind, and blanks those rows'
 * result cells to " " in the grid it was given. A firmware query takes every row whose firmware
 * cell holds no version and ignores the selection; restart and get-config take the selected rows;
 * a full configuration query takes all rows. writeResult later puts a DeviceResult's lines back
 * into the grid, finding a selected row by its ip and mac.
 */
#include "deviceops/grid_operation.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

struct Row {
    const char* project;
    const char* ip;
    const char* mac;
    const char* firmware;
};

// Row 0 is left as the title row and every row gets port "8080", so each job's port can be
// checked.
GridModel gridOf(const std::vector<Row>& rows, int columns = 8) {
    GridModel grid(columns, static_cast<int>(rows.size()) + 1);
    for (int row = 1; row <= static_cast<int>(rows.size()); ++row) {
        const Row& cells = rows[static_cast<std::size_t>(row - 1)];
        grid.setCell(kColProj, row, cells.project);
        grid.setCell(kColIp, row, cells.ip);
        grid.setCell(kColPort, row, "8080");
        grid.setCell(kColMac, row, cells.mac);
        grid.setCell(kColFirmware, row, cells.firmware);
    }
    return grid;
}

// Ctrl+clicks on the rows, as the operator selects several devices.
GridSelection selecting(std::initializer_list<int> rows, GridModel& grid) {
    GridSelection selection;
    for (const int row : rows) {
        selection.mousePress(MouseButton::Left, shift_state::kCtrl, 1, row, true);
        // Each ctrl press is followed by its release, as in a real click; the final false means no
        // command is running.
        selection.mouseRelease(MouseButton::Left, shift_state::kCtrl, 1, row, grid, false);
    }
    return selection;
}

// Firmware texts of a version, "unknown", empty and "Unauthorized"; only the first counts as a
// version in the firmware test.
const std::vector<Row> kFleet = {{"IPCAM", "10.0.0.1", "aa:01", "V1.2"},
                                 {"DVR", "10.0.0.2", "aa:02", "unknown"},
                                 {"NVR", "10.0.0.3", "aa:03", ""},
                                 {"IPCAM", "10.0.0.4", "aa:04", "Unauthorized"}};

TEST(GridOperation, FirmwareQueryAsksOnlyRowsWithoutVersionAndBlanksTheirCells) {
    GridModel grid = gridOf(kFleet);
    // An empty selection, since the firmware query chooses rows by their firmware cell alone.
    const GridOperation operation(DeviceOperation::GetFirmwareVersion, grid, GridSelection{});
    std::vector<int> rows;
    for (const DeviceJob& job : operation.jobs()) {
        rows.push_back(job.row);
        EXPECT_EQ(job.kind, kWorkerFirmware);
        EXPECT_EQ(job.port, "8080");
        // The operation is const, yet the grid it was built on has already been blanked.
        EXPECT_EQ(grid.cell(kColFirmware, job.row), " ");
    }
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(grid.cell(kColFirmware, 1), "V1.2");
    EXPECT_EQ(operation.jobs()[0].ip, "10.0.0.2");
    EXPECT_EQ(operation.jobs()[0].mac, "aa:02");

    // The line goes in as received, carriage return included.
    operation.writeResult(DeviceResult{3, "10.0.0.3", "aa:03", {"V2.0\r"}, {}}, grid, GridSelection{});
    EXPECT_EQ(grid.cell(kColFirmware, 3), "V2.0\r");
}

TEST(GridOperation, RestartTakesTheSelectedRowsWithTheLoginRestartForRecorders) {
    GridModel grid = gridOf(kFleet);
    const GridSelection selection = selecting({1, 2, 3}, grid);
    // Rows 1 to 3 are selected; the IPCAM row gets a plain restart while the DVR and NVR rows get
    // the login restart.
    const GridOperation operation(DeviceOperation::RestartDevice, grid, selection);
    ASSERT_EQ(operation.jobs().size(), 3u);
    EXPECT_EQ(operation.jobs()[0].kind, kWorkerRestart);
    EXPECT_EQ(operation.jobs()[1].kind, kWorkerLoginRestart);
    EXPECT_EQ(operation.jobs()[2].kind, kWorkerLoginRestart);
    EXPECT_EQ(grid.cell(kColFirmware, 1), " ");
    // Row 4 was not selected, so its cell is left alone.
    EXPECT_EQ(grid.cell(kColFirmware, 4), "Unauthorized");
}

TEST(GridOperation, SelectedRowResultsFollowTheRowByItsAddressAndMac) {
    GridModel grid = gridOf(kFleet);
    const GridSelection selection = selecting({2, 4}, grid);
    const GridOperation operation(DeviceOperation::FactoryDefault, grid, selection);
    // The result names row 2 but carries row 4's ip and mac; it lands in row 4, and row 2 keeps
    // its blank.
    operation.writeResult(DeviceResult{2, "10.0.0.4", "aa:04", {"Default OK"}, {}}, grid, selection);
    EXPECT_EQ(grid.cell(kColFirmware, 4), "Default OK");
    EXPECT_EQ(grid.cell(kColFirmware, 2), " ");
    // A result whose device no selected row shows any more is dropped.
    operation.writeResult(DeviceResult{1, "10.0.0.1", "aa:01", {"Default OK"}, {}}, grid, selection);
    EXPECT_EQ(grid.cell(kColFirmware, 1), "V1.2");
}

TEST(GridOperation, ConfigurationQueriesFillOneColumnPerCommand) {
    // Ten columns give room for three command columns, 7 to 9; column 9's old text is blanked when
    // the query is built.
    GridModel grid = gridOf(kFleet, 10);
    grid.setCell(9, 1, "old");
    const GridOperation all(DeviceOperation::QueryAllConfig, grid, GridSelection{});
    EXPECT_EQ(all.jobs().size(), kFleet.size());
    EXPECT_EQ(all.jobs()[0].kind, kWorkerConfigQuery);
    EXPECT_EQ(grid.cell(9, 1), " ");
    // Each reply line fills the next column from 7 onward.
    all.writeResult(DeviceResult{1, "10.0.0.1", "aa:01", {"a", "b", "c"}, {}}, grid, GridSelection{});
    EXPECT_EQ(grid.cell(7, 1), "a");
    EXPECT_EQ(grid.cell(8, 1), "b");
    EXPECT_EQ(grid.cell(9, 1), "c");

    const GridSelection selection = selecting({3}, grid);
    // Get-config targets only the selected row 3.
    const GridOperation selected(DeviceOperation::GetConfig, grid, selection);
    ASSERT_EQ(selected.jobs().size(), 1u);
    EXPECT_EQ(selected.jobs()[0].row, 3);
}

}  // namespace
}  // namespace nodequest
