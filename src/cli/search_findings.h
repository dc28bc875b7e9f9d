#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ui/search_problem.h"
#include "ui/since_comparison.h"

namespace nodequest::cli {

// What a search prints beyond its rows: the problems it revealed and what changed since an earlier one.

// The JSON rows with their "problems" and, against an earlier search, their "since" marks ("was" for a
// changed row) and the gone rows after them.
nlohmann::json JsonRows(const std::vector<nlohmann::json>& searchRows, const SearchProblems& problems,
                        const SinceComparison* since);

// The comparison after the table: counts, then every row that is not the same, gone rows last.
void PrintSince(const std::vector<nlohmann::json>& rows, const SinceComparison& since, std::ostream& out);

// The problems after the table: the search's own, then each device's after its address and MAC.
void PrintProblems(const SearchProblems& problems, std::ostream& out);

// Reads the earlier export a comparison starts from; "" when read, else the reason.
std::string ReadEarlierSearch(const std::string& path, std::vector<nlohmann::json>& rows);

}  // namespace nodequest::cli
