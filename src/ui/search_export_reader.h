#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// Reads the rows of an earlier search's export: the JSON of `search --format json` (an array of objects
// keyed by the record's field names and "firmware") or the CSV export (columns model, project, name, IP,
// port, netmask, MAC and firmware by position, since the titles follow the language in force). Each row
// becomes a JSON object of text values; a CSV cell that the export protected against formulas loses its
// leading "'". False, with the reason, for a text that is neither, or a row that is not an object.
bool ReadSearchExport(std::string_view text, std::vector<nlohmann::json>& rows, std::string& error);

}  // namespace nodequest
