#include "cli/search_findings.h"

#include <iomanip>
#include <map>
#include <ostream>

#include "platform/regular_file.h"
#include "ui/run_results.h"
#include "ui/search_export_reader.h"

namespace nodequest::cli {

nlohmann::json JsonRows(const std::vector<nlohmann::json>& searchRows, const SearchProblems& problems,
                        const SinceComparison* since) {
    nlohmann::json rows = nlohmann::json::array();
    for (nlohmann::json row : searchRows) {
        row["problems"] =
            RowProblemTexts(problems, row["ip"].get<std::string>(), row["mac"].get<std::string>());
        if (since != nullptr) {
            const SinceMark& mark = since->marks[rows.size()];
            row["since"] = mark.since;
            if (mark.since == "changed") {
                row["was"] = mark.was;
            }
        }
        rows.push_back(std::move(row));
    }
    for (nlohmann::json row : since != nullptr ? since->gone : std::vector<nlohmann::json>()) {
        row["since"] = "gone";
        rows.push_back(std::move(row));
    }
    return rows;
}

void PrintSince(const std::vector<nlohmann::json>& rows, const SinceComparison& since, std::ostream& out) {
    std::map<std::string, int> counts;
    for (const auto& mark : since.marks) {
        ++counts[mark.since];
    }
    out << "Since the earlier search: " << counts["new"] << " new, " << counts["changed"] << " changed, "
        << counts["same"] << " same, " << since.gone.size() << " gone\n";
    auto line = [&](const char* word, const nlohmann::json& row, const std::string& detail) {
        out << "  " << std::left << std::setw(9) << word << ResultText(row, "ip") << "  "
            << ResultText(row, "mac") << "  " << ResultText(row, "name")
            << (detail.empty() ? "" : "  (" + detail + ")") << '\n';
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const SinceMark& mark = since.marks[index];
        if (mark.since != "same") {
            line(mark.since.c_str(), rows[index],
                 mark.was.is_null() ? "" : SinceChangeText(mark.was, rows[index]));
        }
    }
    for (const auto& row : since.gone) {
        line("gone", row, "");
    }
}

std::string ReadEarlierSearch(const std::string& path, std::vector<nlohmann::json>& rows) {
    std::string text;
    std::string error;
    if (!ReadRegularFile(path, text, error)) {
        return error;
    }
    return ReadSearchExport(text, rows, error) ? "" : path + ": " + error;
}

void PrintProblems(const SearchProblems& problems, std::ostream& out) {
    out << problems.size() << " problem(s)\n";
    for (const auto& problem : problems) {
        out << "  " << (problem.ip.empty() ? "" : problem.ip + " " + problem.mac + ": ") << problem.text
            << '\n';
    }
}

}  // namespace nodequest::cli
