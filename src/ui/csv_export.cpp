/*
 * Builds CSV text from the grid and writes it to a timestamped file. CsvText emits the catalogue's
 * eight default titles, then each grid row from row 1 through appendDeviceCell, which trims the
 * shown text, prefixes formula starters with an apostrophe and quotes cells holding separators or
 * quotes. appendCell always leaves a trailing comma, which CsvLine turns into the line feed.
 * ExportCsv writes through a ReplacementFile and reports success only when commit succeeds.
 */
#include "ui/csv_export.h"

#include "platform/local_time.h"
#include "platform/replacement_file.h"
#include "platform/utf8_path.h"
#include "platform/writable_folder.h"
#include "ui/grid_columns.h"
#include "ui/shown_text.h"

namespace nodequest {
namespace {

// What spreadsheets take for the start of a formula (a tab or carriage return hides one behind it).
bool startsFormula(std::string_view text) {
    // Only the first character is checked: "-5" becomes "'-5" while "a=b" stays as it is.
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

void appendCell(std::string& line, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line.append(text).append(",");
        return;
    }
    // Quoting doubles each embedded quote; for example, a"b,c is written as "a""b,c" followed by a
    // comma.
    line += '"';
    for (const char character : text) {
        if (character == '"') {
            line += '"';
        }
        line += character;
    }
    line.append("\",");
}

void appendDeviceCell(std::string& line, std::string_view text) {
    const std::string_view shown = ShownText(text);
    // The apostrophe is added before quoting, so =1,2 becomes "'=1,2" inside quotes, with the
    // apostrophe kept inside the quoted field.
    appendCell(line, startsFormula(shown) ? "'" + std::string(shown) : shown);
}

}  // namespace

std::string CsvText(const GridModel& grid, const MessageCatalogue& catalogue) {
    std::string text;
    // The title row always uses the default titles, not the grid's row 0, so command-section
    // titles are not exported, and row 0 is skipped below.
    for (const auto& title : DefaultColumnTitles(catalogue)) {
        appendCell(text, title);
    }
    text.append("\n");
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            appendDeviceCell(text, grid.cell(column, row));
        }
        text.append("\n");
    }
    return text;
}

std::string CsvText(const GridModel& grid) {
    return CsvText(grid, MessageCatalogue());
}

std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (const auto& cell : cells) {
        appendDeviceCell(line, cell);
    }
    if (!line.empty()) {
        // The last cell's trailing comma becomes the line feed; with no cells the result is an
        // empty string.
        line.back() = '\n';
    }
    return line;
}

std::string CsvFileName(const std::tm& localTime) {
    char stamp[32];
    // Hyphens in the time keep the name free of colons; 32 bytes hold the 19-character stamp of a
    // four-digit year.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &localTime);
    return std::string("Nodequest_") + stamp + ".csv";
}

std::filesystem::path CsvExportFolder(const std::filesystem::path& programFolder,
                                      const std::filesystem::path& documentsFolder) {
    return IsWritableFolder(programFolder) ? programFolder : documentsFolder;
}

std::filesystem::path CsvExportPath(const std::filesystem::path& folder, std::time_t now) {
    return folder / CsvFileName(LocalTime(now));
}

bool ExportCsv(const std::filesystem::path& file, const GridModel& grid, const MessageCatalogue& catalogue,
               Log& log) {
    log.printf("Fname[%s]\n", Utf8FromPath(file).c_str());
    ReplacementFile out(file);
    // Returning here means the row and column counts are logged only once the file exists.
    if (!out.isOpen()) {
        return false;
    }
    log.printf("RowCount[%d] ColCount[%d]\n", grid.rowCount(), grid.columnCount());
    out.write(CsvText(grid, catalogue));
    // The result of commit is the whole outcome; the result of write is not examined here.
    return out.commit();
}

}  // namespace nodequest
