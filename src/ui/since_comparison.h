#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace nodequest {

// How a row of this search stands against an earlier search: "new", "changed" (then `was` holds the
// earlier row) or "same".
struct SinceMark {
    std::string since;
    nlohmann::json was;
};

// Each current row's mark in order, and the earlier rows no current row matches ("gone").
struct SinceComparison {
    std::vector<SinceMark> marks;
    std::vector<nlohmann::json> gone;
};

// Matches rows by MAC (by address for rows without a real MAC, such as UPnP rows); a matched device has
// changed when its address, name or firmware differs. Rows are JSON objects as the search export writes.
SinceComparison CompareSince(const std::vector<nlohmann::json>& earlier,
                             const std::vector<nlohmann::json>& current);

// What changed in a "changed" row, as "ip 10.0.0.3 -> 10.0.0.6, firmware V1 -> V2".
std::string SinceChangeText(const nlohmann::json& was, const nlohmann::json& now);

}  // namespace nodequest
