#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// What a results file given to the report holds, told apart by the rows' keys: a plan apply ("mac",
// "found_ip", "planned_ip", "outcome", "problems"), a rollout ("ip", "port", "before", "after", "outcome",
// "detail"), a password check ("ip", "port", "result"), or a run on ONVIF cameras: their clocks ("ip",
// "before_offset_s", "after_offset_s", "outcome", "detail"), passwords ("ip", "user", "outcome", "detail")
// or snapshots ("ip", "file", "outcome"). The camera runs may add "port" and "checked_at".
struct RunResults {
    enum Kind { kPlan, kRollout, kPasswords, kClocks, kCameraPasswords, kSnapshots };
    Kind kind = kPlan;
    std::vector<nlohmann::json> rows;
    // A snapshot run's pictures: the JPEG bytes of each row's "file" that could be read.
    std::map<std::string, std::string> pictures;
};

// Reads a JSON array of one of those shapes. False with the reason for anything else, including an
// empty array (nothing tells its kind) and rows of mixed shapes.
bool ReadRunResults(std::string_view text, RunResults& results, std::string& error);

// An outcome as a cell or a report shows it: "refused (fault text)", or the outcome alone without detail.
std::string OutcomeText(const std::string& outcome, const std::string& detail);

// A row's value as text: a text as it is, a list of texts joined by "; ", anything else "".
std::string ResultText(const nlohmann::json& row, const char* key);

}  // namespace nodequest
