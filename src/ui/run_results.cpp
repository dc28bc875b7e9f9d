/*
 * Loads a results file into RunResults by classifying each row from its keys, and provides helpers
 * that turn row values into text. ReadRunResults takes the first row's kind as the file's kind and
 * rejects the file if any row differs.
 */
#include "ui/run_results.h"

#include <optional>

namespace nodequest {
namespace {

constexpr std::size_t kMaxResultRows = 100000;

std::optional<RunResults::Kind> kindOf(const nlohmann::json& row) {
    if (!row.is_object()) {
        return std::nullopt;
    }
    // The first matching test decides, so a row carrying the keys of two shapes takes the earlier
    // kind; kPasswords, which needs only ip and result, is tried last.
    if (row.contains("planned_ip") && row.contains("outcome")) {
        return RunResults::kPlan;
    }
    if (row.contains("before") && row.contains("after") && row.contains("outcome")) {
        return RunResults::kRollout;
    }
    if (row.contains("before_offset_s") && row.contains("outcome")) {
        return RunResults::kClocks;
    }
    if (row.contains("ip") && row.contains("user") && row.contains("outcome")) {
        return RunResults::kCameraPasswords;
    }
    if (row.contains("ip") && row.contains("file") && row.contains("outcome")) {
        return RunResults::kSnapshots;
    }
    if (row.contains("ip") && row.contains("result")) {
        return RunResults::kPasswords;
    }
    return std::nullopt;
}

}  // namespace

bool ReadRunResults(std::string_view text, RunResults& results, std::string& error) {
    // Parsing without exceptions yields a discarded value on bad JSON, which is_array rejects like
    // any other non-array.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array() || json.empty() || json.size() > kMaxResultRows) {
        error = "not a JSON array of the results of a plan, rollout, password check or camera run";
        return false;
    }
    const auto kind = kindOf(json.front());
    if (!kind) {
        error = "the first row is not a result of a plan, rollout, password check or camera run";
        return false;
    }
    for (const auto& row : json) {
        // Comparing the optionals also rejects any row whose kind is not recognised.
        if (kindOf(row) != kind) {
            error = "a row is not a result of the same kind as the first";
            return false;
        }
    }
    results.kind = *kind;
    results.rows.assign(json.begin(), json.end());
    return true;
}

std::string OutcomeText(const std::string& outcome, const std::string& detail) {
    return detail.empty() ? outcome : outcome + " (" + detail + ")";
}

std::string ResultText(const nlohmann::json& row, const char* key) {
    const auto value = row.find(key);
    if (value == row.end()) {
        return "";
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    // Integers become decimal text; floats, booleans and objects fall through to an empty result,
    // as does an array with no strings.
    if (value->is_number_integer()) {
        return std::to_string(value->get<long long>());
    }
    std::string joined;
    if (value->is_array()) {
        for (const auto& item : *value) {
            if (item.is_string()) {
                joined += (joined.empty() ? "" : "; ") + item.get<std::string>();
            }
        }
    }
    return joined;
}

}  // namespace nodequest
