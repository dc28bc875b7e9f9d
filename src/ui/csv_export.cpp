#include "ui/csv_export.h"

#include <unistd.h>

#include <fstream>

#include "ui/grid_columns.h"

namespace nodequest {

std::string CsvText(const GridModel& grid, const MessageCatalogue& catalogue) {
    std::string text;
    for (const auto& title : DefaultColumnTitles(catalogue)) {
        text.append(title).append(",");
    }
    text.append("\n");
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            text.append(grid.cell(column, row)).append(",");
        }
        text.append("\n");
    }
    return text;
}

std::string CsvText(const GridModel& grid) {
    return CsvText(grid, MessageCatalogue());
}

std::string CsvFileName(const std::tm& localTime) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &localTime);
    return std::string("Nodequest_") + stamp + ".csv";
}

std::filesystem::path CsvExportFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& documentsFolder) {
    return ::access(programFolder.c_str(), W_OK) == 0 ? programFolder : documentsFolder;
}

std::filesystem::path ExportCsv(const std::filesystem::path& folder, const GridModel& grid,
                                const MessageCatalogue& catalogue, std::time_t now, Log& log) {
    std::tm localTime{};
    localtime_r(&now, &localTime);
    const auto path = folder / CsvFileName(localTime);
    log.printf("Fname[%s]\n", path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return {};
    }
    log.printf("RowCount[%d] ColCount[%d]\n", grid.rowCount(), grid.columnCount());
    out << CsvText(grid, catalogue);
    return path;
}

}  // namespace nodequest
