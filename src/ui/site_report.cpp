/*
 * Builds a site report from exported device rows and the results of later runs. The report holds a
 * summary of counts, a firmware chart and a devices table. Each non-camera run gets its own table,
 * and one shared camera table appears when any clock, camera-password or snapshot run exists.
 * Device problems merge each row's own listed texts with those found across all records. In every
 * table a parallel marked flag shows which rows are not in a good state.
 */
#include "ui/site_report.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "common/password_results.h"
#include "discovery/onvif_date_time.h"
#include "discovery/record_json.h"
#include "ui/device_problems.h"

namespace nodequest {
namespace {

// Plan and rollout outcomes that need nothing more; every other one marks its row.
const std::string kGoodOutcomes[] = {"verified", "ready", "upgraded", "already current"};

// Empty text becomes "unknown", so devices lacking a model or firmware count under one label in
// the summary, the chart and the table.
std::string orUnknown(const std::string& value) {
    return value.empty() ? "unknown" : value;
}

// The row's own problems and those the devices show among themselves, each once.
std::vector<std::vector<std::string>> problemsPerDevice(const std::vector<nlohmann::json>& devices) {
    std::vector<tComUnitInfo> records;
    for (const auto& row : devices) {
        tComUnitInfo record;
        std::string ignored;
        // Every row pushes a record whatever RecordFromJson reports; the text it writes to its
        // third argument is dropped.
        RecordFromJson(row, record, ignored);
        records.push_back(record);
    }
    // Problems are found across all records at once and then attributed back to each row by its IP
    // and MAC below.
    const SearchProblems found = FindDeviceProblems(records, {}, false);
    std::vector<std::vector<std::string>> problems;
    for (const auto& row : devices) {
        std::vector<std::string> texts;
        // Only string items of a "problems" array count; a missing key or any other type adds
        // nothing.
        if (const auto listed = row.find("problems"); listed != row.end() && listed->is_array()) {
            for (const auto& item : *listed) {
                if (item.is_string()) {
                    texts.push_back(item.get<std::string>());
                }
            }
        }
        for (const auto& more : RowProblemTexts(found, ResultText(row, "ip"), ResultText(row, "mac"))) {
            // The linear check keeps each text once while keeping order: the row's listed problems
            // first, then found ones not already listed.
            if (std::find(texts.begin(), texts.end(), more) == texts.end()) {
                texts.push_back(more);
            }
        }
        problems.push_back(std::move(texts));
    }
    return problems;
}

// Password check results by "ip:port".
std::map<std::string, std::string> passwordResults(const std::vector<RunResults>& runs) {
    std::map<std::string, std::string> results;
    for (const auto& run : runs) {
        if (run.kind == RunResults::kPasswords) {
            for (const auto& row : run.rows) {
                // A later row for the same ip:port overwrites an earlier one, so the last password
                // run wins.
                results[ResultText(row, "ip") + ":" + ResultText(row, "port")] = ResultText(row, "result");
            }
        }
    }
    return results;
}

std::string countsText(const std::map<std::string, int>& counts) {
    std::string joined;
    for (const auto& [label, count] : counts) {
        // std::map sorts its keys, so labels come out in order: {"V1": 2, "V2": 1} gives "V1 (2),
        // V2 (1)".
        joined += (joined.empty() ? "" : ", ") + label + " (" + std::to_string(count) + ")";
    }
    return joined;
}

ReportTable devicesTable(const std::vector<nlohmann::json>& devices,
                         const std::vector<std::vector<std::string>>& problems,
                         const std::map<std::string, std::string>& passwords) {
    ReportTable table{
        "Devices",
        "",
        {"Model", "Name", "MAC", "Address", "Netmask", "Gateway", "Firmware", "Source", "Problems"},
        {},
        {}};
    // The Password column exists only when some password run has rows; every device then gets a
    // cell, empty when it was not checked.
    if (!passwords.empty()) {
        table.columns.push_back("Password");
    }
    for (std::size_t index = 0; index < devices.size(); ++index) {
        const auto& row = devices[index];
        std::string joined;
        for (const auto& problem : problems[index]) {
            // Problem texts are joined with single spaces into one cell.
            joined += (joined.empty() ? "" : " ") + problem;
        }
        // Only firmware falls back to "unknown"; other empty fields stay as empty cells.
        std::vector<std::string> cells = {ResultText(row, "model"),
                                          ResultText(row, "name"),
                                          ResultText(row, "mac"),
                                          ResultText(row, "ip"),
                                          ResultText(row, "netmask"),
                                          ResultText(row, "gateway"),
                                          orUnknown(ResultText(row, "firmware")),
                                          ResultText(row, "source"),
                                          joined};
        bool weak = false;
        if (!passwords.empty()) {
            // The device side of the key uses trigger_port while the password side uses its rows'
            // port, so a device matches only when the two agree.
            const auto found = passwords.find(ResultText(row, "ip") + ":" + ResultText(row, "trigger_port"));
            cells.push_back(found == passwords.end() ? "" : found->second);
            weak = found != passwords.end() && IsWeakPasswordResult(found->second);
        }
        table.rows.push_back(std::move(cells));
        // A device row is marked when it has any problem or a weak password result.
        table.marked.push_back(!problems[index].empty() || weak);
    }
    return table;
}

bool isCameraRun(const RunResults& run) {
    return run.kind == RunResults::kClocks || run.kind == RunResults::kCameraPasswords ||
           run.kind == RunResults::kSnapshots;
}

// What the runs on one camera found, by the camera's address.
struct CameraChecks {
    const nlohmann::json* clock = nullptr;
    const nlohmann::json* password = nullptr;
    const nlohmann::json* snapshot = nullptr;
    const std::string* picture = nullptr;
};

// A camera's address as its rows name it: with the port when the rows give one other than 80, since
// cameras behind one address are told apart by their ports.
std::string cameraAddress(const nlohmann::json& row) {
    const std::string port = ResultText(row, "port");
    return ResultText(row, "ip") + (port.empty() || port == "80" ? "" : ":" + port);
}

std::vector<std::pair<std::string, CameraChecks>> cameraChecks(const std::vector<RunResults>& runs) {
    // A vector with linear lookup keeps addresses in the order first seen, across the rows of
    // every run passed in. A later row of the same kind for one address replaces the earlier
    // pointer. The pointers refer into runs, so the result cannot outlive it.
    std::vector<std::pair<std::string, CameraChecks>> cameras;
    for (const auto& run : runs) {
        for (const auto& row : run.rows) {
            const std::string address = cameraAddress(row);
            auto camera = std::find_if(cameras.begin(), cameras.end(),
                                       [&address](const auto& entry) { return entry.first == address; });
            if (camera == cameras.end()) {
                camera = cameras.insert(cameras.end(), {address, CameraChecks{}});
            }
            if (run.kind == RunResults::kClocks) {
                camera->second.clock = &row;
            } else if (run.kind == RunResults::kCameraPasswords) {
                camera->second.password = &row;
            } else if (run.kind == RunResults::kSnapshots) {
                camera->second.snapshot = &row;
                const auto picture = run.pictures.find(ResultText(row, "file"));
                // A snapshot row whose file has no entry in pictures leaves picture null, so the
                // table shows the snapshot text instead.
                camera->second.picture = picture == run.pictures.end() ? nullptr : &picture->second;
            }
        }
    }
    return cameras;
}

// "outcome (detail)", or the outcome alone.
std::string outcomeText(const nlohmann::json* row) {
    if (row == nullptr) {
        return "";
    }
    return OutcomeText(ResultText(*row, "outcome"), ResultText(*row, "detail"));
}

// What stands in place of a picture: why there is none.
std::string snapshotText(const nlohmann::json* row) {
    if (row != nullptr && ResultText(*row, "outcome") == "saved") {
        // Reached only when no picture was found, so a "saved" outcome here means the saved file
        // could not be read as a JPEG.
        return "saved as " + ResultText(*row, "file") + ", but that file is not a JPEG that could be read";
    }
    return outcomeText(row);
}

// The offset after a set, else the one read before.
std::optional<std::int64_t> clockOffset(const nlohmann::json& row) {
    // after_offset_s is tried first; a value that is not an integer is skipped as if absent.
    for (const char* key : {"after_offset_s", "before_offset_s"}) {
        if (const auto value = row.find(key); value != row.end() && value->is_number_integer()) {
            return value->get<std::int64_t>();
        }
    }
    return std::nullopt;
}

bool clockFine(const nlohmann::json& row) {
    const std::optional<std::int64_t> offset = clockOffset(row);
    const std::string outcome = ResultText(row, "outcome");
    // A clock is fine only for a "set" or "read" outcome with an offset within
    // kOnvifClockToleranceSeconds either way; a read with no offset is not fine.
    return (outcome == "set" || outcome == "read") && offset &&
           std::llabs(*offset) <= kOnvifClockToleranceSeconds;
}

std::string checkTimes(const CameraChecks& checks) {
    std::string times;
    for (const auto& [label, row] : {std::pair{"clock", checks.clock}, std::pair{"password", checks.password},
                                     std::pair{"snapshot", checks.snapshot}}) {
        // Missing checks and empty checked_at values are left out, so a camera with only a clock
        // time reads "clock <time>" with no separator.
        const std::string when = row == nullptr ? "" : ResultText(*row, "checked_at");
        if (!when.empty()) {
            times += (times.empty() ? "" : "; ") + std::string(label) + " " + when;
        }
    }
    return times;
}

ReportTable camerasTable(const std::vector<RunResults>& runs) {
    ReportTable table{"ONVIF cameras",
                      "The picture each camera gave, its clock against this computer's and its password "
                      "change (never the password itself).",
                      {"Address", "Snapshot", "Clock offset", "Clock", "Password", "Checked"},
                      {},
                      {}};
    // Column 1, Snapshot, carries the picture; its text cell stays empty whenever a picture
    // exists.
    table.pictureColumn = 1;
    for (const auto& [ip, checks] : cameraChecks(runs)) {
        const std::optional<std::int64_t> offset =
            checks.clock == nullptr ? std::nullopt : clockOffset(*checks.clock);
        const bool pictured = checks.picture != nullptr;
        table.rows.push_back({ip, pictured ? "" : snapshotText(checks.snapshot),
                              offset ? ClockOffsetText(*offset) : "", outcomeText(checks.clock),
                              outcomeText(checks.password), checkTimes(checks)});
        // pictures stays parallel to rows, holding an empty string for each row without a picture.
        table.pictures.push_back(pictured ? *checks.picture : "");
        // A missing check counts as fine; a snapshot must be saved and have its picture, and a
        // password must be "changed and verified".
        const bool fine =
            (checks.clock == nullptr || clockFine(*checks.clock)) &&
            (checks.password == nullptr ||
             ResultText(*checks.password, "outcome") == "changed and verified") &&
            (checks.snapshot == nullptr || (ResultText(*checks.snapshot, "outcome") == "saved" && pictured));
        table.marked.push_back(!fine);
    }
    return table;
}

ReportTable runTable(const RunResults& run) {
    struct Shape {
        const char* title;
        std::vector<std::pair<const char*, const char*>> columns;  // title, key
    };
    static const Shape kShapes[] = {
        {"Address plan",
         {{"MAC", "mac"},
          {"Found at", "found_ip"},
          {"Planned", "planned_ip"},
          {"Outcome", "outcome"},
          {"Problems", "problems"}}},
        {"Firmware rollout",
         {{"Address", "ip"},
          {"Port", "port"},
          {"Before", "before"},
          {"After", "after"},
          {"Outcome", "outcome"},
          {"Detail", "detail"}}},
        {"Password check", {{"Address", "ip"}, {"Port", "port"}, {"Result", "result"}}},
    };
    // run.kind indexes kShapes directly, so this relies on the kinds reaching here being 0 to 2,
    // ordered as plan, rollout, password.
    const Shape& shape = kShapes[run.kind];
    ReportTable table{shape.title, "", {}, {}, {}};
    for (const auto& [title, key] : shape.columns) {
        table.columns.push_back(title);
    }
    for (const auto& row : run.rows) {
        std::vector<std::string> cells;
        for (const auto& [title, key] : shape.columns) {
            cells.push_back(ResultText(row, key));
        }
        const std::string outcome =
            ResultText(row, run.kind == RunResults::kPasswords ? "result" : "outcome");
        const bool fine = run.kind == RunResults::kPasswords
                              ? !IsWeakPasswordResult(outcome)
                              : std::find(std::begin(kGoodOutcomes), std::end(kGoodOutcomes), outcome) !=
                                    std::end(kGoodOutcomes);
        table.rows.push_back(std::move(cells));
        table.marked.push_back(!fine);
    }
    return table;
}

}  // namespace

SiteReport BuildSiteReport(const std::vector<nlohmann::json>& devices, const std::vector<RunResults>& runs,
                           const std::string& generated) {
    SiteReport report;
    report.generated = generated;
    const auto problems = problemsPerDevice(devices);
    const auto passwords = passwordResults(runs);
    std::map<std::string, int> models;
    std::map<std::string, int> firmware;
    for (const auto& row : devices) {
        ++models[orUnknown(ResultText(row, "model"))];
        ++firmware[orUnknown(ResultText(row, "firmware"))];
    }
    const auto withProblems =
        std::count_if(problems.begin(), problems.end(), [](const auto& texts) { return !texts.empty(); });
    report.summary = {{"Devices", std::to_string(devices.size())},
                      {"Models", countsText(models)},
                      {"Firmware versions", countsText(firmware)},
                      {"Devices with problems", std::to_string(withProblems)}};
    if (!passwords.empty()) {
        // Counts distinct ip:port entries after later runs have overwritten earlier ones, so a
        // device checked twice counts once.
        const auto weak = std::count_if(passwords.begin(), passwords.end(),
                                        [](const auto& entry) { return IsWeakPasswordResult(entry.second); });
        report.summary.push_back({"On a factory, listed or no password", std::to_string(weak)});
    }
    report.chartTitle = "Devices per firmware version";
    // The chart reuses the firmware map, so its bars come in sorted label order with the same
    // counts as the summary.
    for (const auto& [label, count] : firmware) {
        report.chart.push_back({label, count});
    }
    report.tables.push_back(devicesTable(devices, problems, passwords));
    // Each non-camera run gets its own table in run order; all camera runs share the one table
    // added after them.
    for (const auto& run : runs) {
        if (!isCameraRun(run)) {
            report.tables.push_back(runTable(run));
        }
    }
    if (std::any_of(runs.begin(), runs.end(), isCameraRun)) {
        report.tables.push_back(camerasTable(runs));
        // Reads the table just pushed: marked rows over all its rows, for example "2 of 5".
        const auto& cameras = report.tables.back();
        report.summary.push_back(
            {"ONVIF cameras needing attention",
             std::to_string(std::count(cameras.marked.begin(), cameras.marked.end(), true)) + " of " +
                 std::to_string(cameras.rows.size())});
    }
    return report;
}

}  // namespace nodequest
