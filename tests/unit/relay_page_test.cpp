#include "discovery/relay_page.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

std::string row(std::initializer_list<const char*> cells) {
    std::string line = "<tr>";
    for (const char* cell : cells) {
        line += std::string("<td>") + cell + "</td>";
    }
    return line + "</tr>";
}

DeviceTable readPage(const std::string& page) {
    DeviceTable table;
    table.reset();
    table.grid.setRowCount(1);
    PageLines lines = RelayPageLines(page);
    CleanHtml(lines);
    PhaseItem(lines, table);
    return table;
}

TEST(RelayPage, NoAvailableItemsEmptiesOnlyShortPages) {
    EXPECT_TRUE(RelayPageLines("<html>\r\n<body>No available items</body>\r\n</html>\r\n").empty());
    EXPECT_EQ(RelayPageLines("a\nb\nc\nd\nNo available items\n").size(), 5u);
    EXPECT_EQ(RelayPageLines("a\r\nb").size(), 2u);
    EXPECT_EQ(RelayPageLines("a\r\nb")[0], "a");
}

TEST(RelayPage, CleanHtmlRemovesTheFirstTagsOfALineWhileTheyAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"<tr><td>A</td></tr>", "<td>A</td></tr>"},
        {"<TR><td>A</td></TR>", "<td>A</td></TR>"},
        {"<td>A</td>", "<td>A</td>"},
        {"plain text", "plain text"},
        {"<html><body><table border=1><tr><td>M</td><td>P</td>", "<td>M</td><td>P</td>"},
        {"text <tr> more", "text  more"},
        {"text <td> more", "text <td> more"},
        {"> <title>", "> "},
    };
    for (const auto& [line, cleaned] : cases) {
        PageLines lines{line};
        CleanHtml(lines);
        ASSERT_EQ(lines.size(), 1u) << line;
        EXPECT_EQ(lines[0], cleaned) << line;
    }
    PageLines lines{"<html>", "<TABLE>", "keep"};
    CleanHtml(lines);
    EXPECT_EQ(lines, PageLines{"keep"});
}

TEST(RelayPage, HeaderThenOneDeviceRowPerLineInPageOrder) {
    const std::string page =
        "<html><body><table>" + row({"Model", "Project", "Name", "IP", "Port", "Mask", "MAC", "Note"}) +
        "\n" + row({"Cam", "P1", "Door", "10.0.0.9", "80", "255.0.0.0", "00:11:22:33:44:55", "V2"}) + "\n" +
        row({"Nvr", "P2", "Hall", "10.0.0.1", "8080", "255.255.0.0", "aa:bb:cc:dd:ee:ff"}) +
        "</table></body></html>";
    const DeviceTable table = readPage(page);
    ASSERT_EQ(table.devices.size(), 2u);
    EXPECT_EQ(table.grid.rowCount(), 3);
    EXPECT_EQ(fieldText(table.devices[0].ip), "10.0.0.9");
    EXPECT_EQ(fieldText(table.devices[1].mac), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(fieldText(table.devices[1].trigger_port), "8080");
    EXPECT_EQ(table.grid.cell(kColName, 1), "Door");
    EXPECT_EQ(table.grid.cell(kColNetmask, 2), "255.255.0.0");
    EXPECT_EQ(table.grid.cell(kColFirmware, 1), "");
}

TEST(RelayPage, ShortRowKeepsThePreviousRowsValuesInItsRecordOnly) {
    const std::string page = row({"h"}) + "\n" +
                             row({"Cam", "P", "N", "10.0.0.2", "80", "255.0.0.0", "00:11:22:33:44:55"}) +
                             "\n" + row({"Cam2", "P", "N2", "10.0.0.3"});
    const DeviceTable table = readPage(page);
    ASSERT_EQ(table.devices.size(), 2u);
    EXPECT_EQ(fieldText(table.devices[1].ip), "10.0.0.3");
    EXPECT_EQ(fieldText(table.devices[1].trigger_port), "80");
    EXPECT_EQ(fieldText(table.devices[1].mac), "00:11:22:33:44:55");
    EXPECT_EQ(table.grid.cell(kColPort, 2), "");
    EXPECT_EQ(table.grid.cell(kColMac, 2), "");
}

TEST(RelayPage, ALineEmptiedByItsCellsLetsTheNextLineFillTheSameRow) {
    const std::string page = "<td>h</td>\n<td>A</td><td>P</td>\n<td>B</td>";
    const DeviceTable table = readPage(page);
    EXPECT_EQ(table.grid.rowCount(), 1 + 0 + 0);  // the header line itself empties, so A becomes row 0
    EXPECT_TRUE(table.devices.empty());
    const DeviceTable second = readPage("<td>h</td></tr>\n<td>A</td>\n<td>B</td>");
    ASSERT_EQ(second.devices.size(), 2u);
    EXPECT_EQ(second.grid.rowCount(), 2);
    EXPECT_EQ(second.grid.cell(kColModel, 1), "B");
}

TEST(RelayPage, HostilePagesAreReadWithoutHarm) {
    const std::string longCell(5000, 'x');
    const std::string cases[] = {
        "h\n</td>x<td>y",
        "h\n<td>unterminated",
        "h\n<td></td><td></td>",
        "h\n<td>" + longCell + "</td>",
        "h\n" + std::string(3000, '>') + "<tr",
        std::string("h\n<td>\0</td>", 13),
    };
    for (const auto& page : cases) {
        const DeviceTable table = readPage(page);
        ASSERT_EQ(table.devices.size(), 1u);
        EXPECT_LE(strnlen(table.devices[0].model, sizeof(table.devices[0].model)),
                  sizeof(table.devices[0].model) - 1);
    }
}

}  // namespace
}  // namespace nodequest
