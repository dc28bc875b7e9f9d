/*
 * Turns an exported search, JSON or CSV, into rows of JSON objects that hold text values.
 * ReadSearchExport picks the parser from the first non-blank character, and both parsers append to
 * the cleared rows vector before the shared row limit is checked.
 */
#include "ui/search_export_reader.h"

#include "common/csv_table.h"

namespace nodequest {
namespace {

constexpr const char* kCsvKeys[] = {"model",        "proj",    "name", "ip",
                                    "trigger_port", "netmask", "mac",  "firmware"};
constexpr std::size_t kMaxRows = 100000;

// The export prefixes "'" to a cell a spreadsheet would run as a formula.
std::string unprotected(const std::string& cell) {
    // A quote is stripped only before a formula-leading character: "'=1" becomes "=1", while
    // "'abc" and a lone "'" stay as they are.
    if (cell.size() > 1 && cell[0] == '\'' &&
        std::string_view("=+-@\t\r").find(cell[1]) != std::string_view::npos) {
        return cell.substr(1);
    }
    return cell;
}

bool readJson(std::string_view text, std::vector<nlohmann::json>& rows, std::string& error) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        error = "not a JSON array of search rows";
        return false;
    }
    for (const auto& row : json) {
        if (!row.is_object()) {
            error = "a search row is not a JSON object";
            return false;
        }
        nlohmann::json texts = nlohmann::json::object();
        // Non-string values such as numbers or nulls are dropped, so every kept field is text.
        for (const auto& [key, value] : row.items()) {
            if (value.is_string()) {
                texts[key] = value;
            }
        }
        rows.push_back(std::move(texts));
    }
    return true;
}

bool readCsv(std::string_view text, std::vector<nlohmann::json>& rows, std::string& error) {
    const CsvTable table = ReadCsvText(text);
    if (!table.error.empty()) {
        error = "line " + std::to_string(table.errorLine) + ": " + table.error;
        return false;
    }
    // Only the header's width is checked, not its titles.
    if (table.header.size() < std::size(kCsvKeys)) {
        error = "not a search export: fewer than eight columns";
        return false;
    }
    for (const auto& record : table.records) {
        nlohmann::json row = nlohmann::json::object();
        for (std::size_t column = 0; column < std::size(kCsvKeys); ++column) {
            // Columns beyond the eight are ignored, and short records get empty strings for the
            // missing fields.
            row[kCsvKeys[column]] = column < record.fields.size() ? unprotected(record.fields[column]) : "";
        }
        rows.push_back(std::move(row));
    }
    return true;
}

}  // namespace

bool ReadSearchExport(std::string_view text, std::vector<nlohmann::json>& rows, std::string& error) {
    rows.clear();
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    const bool json = start != std::string_view::npos && text[start] == '[';
    const bool read = json ? readJson(text, rows, error) : readCsv(text, rows, error);
    // The limit is applied after parsing, so rows still holds the parsed rows even when false is
    // returned.
    if (read && rows.size() > kMaxRows) {
        error = "more than " + std::to_string(kMaxRows) + " rows";
        return false;
    }
    return read;
}

}  // namespace nodequest
