#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// What a results file given to the report holds: the rows of a plan apply ("mac", "found_ip",
// "planned_ip", "outcome", "problems"), of a rollout ("ip", "port", "before", "after", "outcome",
// "detail") or of a password check ("ip", "port", "result"), told apart by their keys.
struct RunResults {
    enum Kind { kPlan, kRollout, kPasswords };
    Kind kind = kPlan;
    std::vector<nlohmann::json> rows;
};

// Reads a JSON array of one of those shapes. False with the reason for anything else, including an
// empty array (nothing tells its kind) and rows of mixed shapes.
bool ReadRunResults(std::string_view text, RunResults& results, std::string& error);

// A row's value as text: a text as it is, a list of texts joined by "; ", anything else "".
std::string ResultText(const nlohmann::json& row, const char* key);

}  // namespace nodequest
