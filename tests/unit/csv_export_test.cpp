/*
 * Tests the CSV export of the device grid. CsvText turns a GridModel into a title line plus its
 * data rows, CsvLine writes one report line, and ExportCsv writes the text to a file and logs its
 * name and size. Cells holding a separator, quote or line break are quoted, and cells starting
 * like a formula get a leading apostrophe. The fixture gives each test process its own temporary
 * folder and removes it afterwards.
 */
#include "ui/csv_export.h"

#include <gtest/gtest.h>

#include "discovery/reply_parser.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/test_system.h"

namespace nodequest {
namespace {

namespace fs = std::filesystem;

// Every cell, title or data, is followed by a comma, so each written line ends in a separator.
const std::string kTitles = "Model,Project,Name,IP,Port,Netmask,MAC,Firmware,\n";

TEST(CsvExport, TextOfGrids) {
    GridModel empty;
    // An empty grid still writes one data line of eight empty cells after the titles.
    EXPECT_EQ(CsvText(empty), kTitles + ",,,,,,,,\n");

    GridModel devices(9, 3);
    devices.setCell(0, 1, "CAM-1");
    devices.setCell(2, 1, "Lobby, east");
    devices.setCell(3, 1, "10.0.0.5");
    devices.setCell(8, 2, "result");
    // Row 0 of the grid is not written; the titles take its place. Each of the nine cells in rows
    // 1 and 2 ends in a comma, and only the cell containing a comma is quoted.
    EXPECT_EQ(CsvText(devices), kTitles + "CAM-1,,\"Lobby, east\",10.0.0.5,,,,,,\n,,,,,,,,result,\n");
}

// Device texts come from the network: they are quoted when they would break the line or its cells, and a
// text a spreadsheet would run as a formula is written as plain text; everything else stays as it is.
TEST(CsvExport, DeviceTextsKeepTheirCellsAndNeverRunAsFormulas) {
    // A trailing \r or \r\n is dropped rather than quoted. A text starting with =, +, -, @ or a
    // tab gets an apostrophe in front, and is also quoted if it holds a separator, as with '-1,2.
    // An = inside a text is left alone.
    const std::pair<std::string, std::string> cases[] = {
        {"IPCAM 7", "IPCAM 7"},
        {"", ""},
        {" ", " "},
        {"192.168.1.20", "192.168.1.20"},
        {"Lobby, east", "\"Lobby, east\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"V2.1.7\r", "V2.1.7"},
        {"V2.1.7\r\n", "V2.1.7"},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tcmd", "'\tcmd"},
        {"-1,2", "\"'-1,2\""},
        {"a=b", "a=b"},
    };
    for (const auto& [cell, written] : cases) {
        GridModel grid(1, 2);
        grid.setCell(0, 1, cell);
        const std::string text = CsvText(grid);
        // Skips the title line. The grid has one column, so the data line is the written cell plus
        // its trailing comma.
        EXPECT_EQ(text.substr(text.find('\n') + 1), written + ",\n") << ::testing::PrintToString(cell);
    }
}

TEST(CsvExport, ReportLinesQuoteAndGuardTheirCells) {
    // CsvLine quotes and guards like CsvText but puts no comma after the last cell, so a single
    // empty cell gives only the line end.
    EXPECT_EQ(CsvLine({"10.0.0.5", "", "a,b", "say \"hi\"", "=1+1"}),
              "10.0.0.5,,\"a,b\",\"say \"\"hi\"\"\",'=1+1\n");
    EXPECT_EQ(CsvLine({""}), "\n");
}

TEST(CsvExport, TitlesFollowTheLanguage) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue catalogue;
    catalogue.fill(languages, "French");
    // Titles come from the catalogue, so the French built-in language gives French titles, while a
    // default catalogue gives the English ones above.
    EXPECT_EQ(CsvText(GridModel(), catalogue).substr(0, 30), "Modèle,Projet,Nom,IP,Port,Mas");
}

TEST(CsvExport, ProposedFileNameCarriesLocalDateAndTime) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 7;
    time.tm_min = 8;
    time.tm_sec = 9;
    // tm_mon counts from zero and each part is padded to two digits, so month 0 is written 01 and
    // the time 07-08-09. CsvExportPath converts its time_t with localtime and puts that name in
    // the folder.
    EXPECT_EQ(CsvFileName(time), "Nodequest_2026-01-05 07-08-09.csv");
    const std::time_t now = 1700000000;
    const std::tm local = *std::localtime(&now);
    EXPECT_EQ(CsvExportPath("/exports", now), fs::path("/exports") / CsvFileName(local));
}

class CsvExportFile : public ::testing::Test {
  protected:
    CsvExportFile()
        : m_folder(fs::temp_directory_path() / ("nodequest-csv-" + std::to_string(test::ProcessNumber()))) {
        fs::create_directories(m_folder);
    }
    ~CsvExportFile() override { fs::remove_all(m_folder); }

    fs::path m_folder;
    Log m_log;
};

TEST_F(CsvExportFile, WritesAndReplacesTheFile) {
    const fs::path path = m_folder / "devices.csv";
    GridModel grid;
    grid.setCell(0, 1, "first");
    ASSERT_TRUE(ExportCsv(path, grid, MessageCatalogue(), m_log));
    grid.setCell(0, 1, "second");
    ASSERT_TRUE(ExportCsv(path, grid, MessageCatalogue(), m_log));
    EXPECT_EQ(test::FileText(path), CsvText(grid));
    // The log records the file name, then the grid's row and column counts.
    EXPECT_TRUE(m_log.contains("Fname[" + path.string() + "]\n"));
    EXPECT_TRUE(m_log.contains("RowCount[2] ColCount[8]\n"));
}

TEST_F(CsvExportFile, FolderBesideTheProgramWhenWritable) {
    EXPECT_EQ(CsvExportFolder(m_folder, "/documents"), m_folder);
    // The first folder is kept when it exists and can be written; a missing one falls back to the
    // second.
    EXPECT_EQ(CsvExportFolder(m_folder / "missing", "/documents"), "/documents");
}

TEST_F(CsvExportFile, AFileThatCannotBeCreatedFailsBeforeCounting) {
    EXPECT_FALSE(ExportCsv(m_folder / "missing" / "devices.csv", GridModel(), MessageCatalogue(), m_log));
    EXPECT_TRUE(m_log.contains("Fname["));
    // The name is logged but no counts are, so ExportCsv gives up before counting rows when the
    // file cannot be created.
    EXPECT_FALSE(m_log.contains("RowCount["));
}

TEST_F(CsvExportFile, AFailedWriteFailsAndKeepsTheEarlierFile) {
    // Skipped where the test system cannot limit file size.
    if (const std::string missing = test::MissingAbility(test::Ability::kFileSizeLimit); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    const fs::path path = m_folder / "devices.csv";
    GridModel grid;
    ASSERT_TRUE(ExportCsv(path, grid, MessageCatalogue(), m_log));
    const std::string earlier = test::FileText(path);
    // A 64 KiB name makes the text far larger than the 1024-byte limit below, so the write cannot
    // finish.
    grid.setCell(kColName, 1, std::string(64 * 1024, 'n'));
    {
        // The limit lasts only for this block, so reading the file afterwards is not limited.
        const test::FileSizeLimit fullDisk(1024);
        EXPECT_FALSE(ExportCsv(path, grid, MessageCatalogue(), m_log));
    }
    EXPECT_EQ(test::FileText(path), earlier);
}

}  // namespace
}  // namespace nodequest
