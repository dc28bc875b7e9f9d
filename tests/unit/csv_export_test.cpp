#include "ui/csv_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace nodequest {
namespace {

namespace fs = std::filesystem;

TEST(CsvExport, TextOfGrids) {
    const std::string titles = "Model,Project,Name,IP,Port,Netmask,MAC,Firmware,\n";
    GridModel empty;
    EXPECT_EQ(CsvText(empty), titles + ",,,,,,,,\n");

    GridModel devices(9, 3);
    devices.setCell(0, 1, "CAM-1");
    devices.setCell(2, 1, "Lobby, east");
    devices.setCell(3, 1, "10.0.0.5");
    devices.setCell(8, 2, "result");
    EXPECT_EQ(CsvText(devices), titles + "CAM-1,,Lobby, east,10.0.0.5,,,,,,\n,,,,,,,,result,\n");

    GridModel quoted(1, 2);
    quoted.setCell(0, 1, "say \"hi\"");
    EXPECT_EQ(CsvText(quoted).substr(titles.size()), "say \"hi\",\n");
}

TEST(CsvExport, TitlesFollowTheLanguage) {
    LanguageData languages;
    languages.loadBuiltin();
    MessageCatalogue catalogue;
    catalogue.fill(languages, "French");
    EXPECT_EQ(CsvText(GridModel(), catalogue).substr(0, 30), "Modèle,Projet,Nom,IP,Port,Mas");
}

TEST(CsvExport, FileNameCarriesLocalDateAndTime) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 7;
    time.tm_min = 8;
    time.tm_sec = 9;
    EXPECT_EQ(CsvFileName(time), "Nodequest_2026-01-05 07-08-09.csv");
}

TEST(CsvExport, WritesAndReplacesTheFile) {
    const fs::path folder = fs::temp_directory_path() / ("nodequest-csv-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Log log;
    const std::time_t now = 1700000000;
    GridModel grid;
    grid.setCell(0, 1, "first");
    ExportCsv(folder, grid, MessageCatalogue(), now, log);
    grid.setCell(0, 1, "second");
    const fs::path path = ExportCsv(folder, grid, MessageCatalogue(), now, log);
    ASSERT_FALSE(path.empty());
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, CsvText(grid));
    EXPECT_TRUE(log.contains("Fname[" + path.string() + "]\n"));
    EXPECT_TRUE(log.contains("RowCount[2] ColCount[8]\n"));
    EXPECT_EQ(CsvExportFolder(folder, "/documents"), folder);
    fs::remove_all(folder);
    EXPECT_EQ(CsvExportFolder(folder, "/documents"), "/documents");
    EXPECT_TRUE(ExportCsv(folder / "missing", grid, MessageCatalogue(), now, log).empty());
}

}  // namespace
}  // namespace nodequest
