/*
 * Turns a relay's HTML page into device rows. RelayPageLines splits the page into lines, CleanHtml
 * strips leading page and table tags, and PhaseItem reads every later line's td cells into grid
 * rows and records, all in place on one PageLines.
 */
#include "discovery/relay_page.h"

#include "platform/text_compare.h"

namespace nodequest {
namespace {

constexpr const char* kTagNames[] = {"BODY", "HTML", "TABLE", "TITLE", "TR"};
// Grid columns 0 to 6 map to record fields; the last, MAC, is record field 8, so fields 6 and 7
// are never filled from a page.
constexpr std::size_t kStoredColumns = 7;
constexpr std::size_t kFieldOfColumn[kStoredColumns] = {0, 1, 2, 3, 4, 5, 8};

// Deletes the line's first tag when its text contains the name, letter case aside.
void removeFirstTagNamed(std::string& line, std::string_view name) {
    const std::size_t open = line.find('<');
    const std::size_t close = open == std::string::npos ? std::string::npos : line.find('>', open);
    if (close == std::string::npos) {
        return;
    }
    const std::string_view tag = std::string_view(line).substr(open, close - open + 1);
    if (FindNoCase(tag, name) != std::string_view::npos) {
        line.erase(open, close - open + 1);
    }
}

// Each '>' met while scanning triggers one attempt per name, in kTagNames order, on the line's
// current first tag; the size is rechecked each step because erasing shortens the line.
void cleanLine(std::string& line) {
    for (std::size_t position = 0; position < line.size(); ++position) {
        if (line[position] != '>') {
            continue;
        }
        for (const char* name : kTagNames) {
            removeFirstTagNamed(line, name);
        }
    }
}

// Takes the cells off one line into the record and the grid row; the rest of the line stays.
void readCells(std::string& line, int row, tComUnitInfo& record, GridModel& grid) {
    std::size_t column = 0;
    for (std::size_t repetition = 0; repetition < line.size(); ++repetition) {
        const std::size_t open = line.find("<td>");
        const std::size_t close = line.find("</td>");
        if (open == std::string::npos || close == std::string::npos) {
            continue;
        }
        const std::string cell = close > open + 4 ? line.substr(open + 4, close - open - 4) : std::string();
        // Row 0 is the header, so its cells are only erased; cells past the seventh are dropped in
        // every row.
        if (row > 0 && column < kStoredColumns) {
            setRecordField(record, kFieldOfColumn[column], cell);
            grid.setCell(static_cast<int>(column), row, cell);
        }
        line.erase(open, close + 1 + 4);
        ++column;
    }
}

}  // namespace

PageLines RelayPageLines(std::string_view page) {
    PageLines lines;
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start);
        end = end == std::string_view::npos ? page.size() : end;
        std::string_view line = page.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        start = end + 1;
    }
    const bool noItems = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("No available items") != std::string::npos;
    });
    // Both conditions are needed: a short page that only says it has no items yields nothing,
    // while a longer page keeps all its lines.
    if (lines.size() <= 4 && noItems) {
        lines.clear();
    }
    return lines;
}

void CleanHtml(PageLines& lines) {
    PageLines cleaned;
    for (auto& line : lines) {
        cleanLine(line);
        if (!line.empty()) {
            cleaned.push_back(std::move(line));
        }
    }
    lines = std::move(cleaned);
}

void PhaseItem(PageLines& lines, DeviceTable& table) {
    tComUnitInfo record = EmptyRecord();
    // The record is made once and reused, so each pushed device is a copy of it as it stood after
    // that line's cells.
    int row = 0;
    std::size_t index = 0;
    while (index < lines.size()) {
        readCells(lines[index], row, record, table.grid);
        if (row > 0) {
            table.grid.setRowCount(row + 1);
            table.devices.push_back(record);
            table.nextRow = row + 1;
        }
        // A line that readCells left empty is erased in place, so index already points at the next
        // line, and row is not advanced.
        if (lines[index].empty()) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
            ++row;
        }
    }
}

}  // namespace nodequest
