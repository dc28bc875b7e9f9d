/*
 * Keeps per-row marks and tooltips for the device grid, keyed by IP and MAC pairs, plus result
 * reasons and remarks that outlive each set call. set rebuilds the marks from a search's problems
 * and its comparison with an earlier search, and listing replays the same problems and change
 * lines as one text.
 */
#include "ui/row_notes.h"

#include <algorithm>

#include "ui/run_results.h"

namespace nodequest {
namespace {

// Builds the "ip mac: ..." line; any mark other than new or gone counts as a change and is
// described by SinceChangeText from the earlier row.
std::string sinceLine(const std::string& mark, const nlohmann::json& row, const nlohmann::json& was) {
    std::string line = ResultText(row, "ip") + " " + ResultText(row, "mac") + ": ";
    if (mark == "new") {
        return line + "new since the earlier search";
    }
    if (mark == "gone") {
        return line + "gone since the earlier search (" + ResultText(row, "name") + ")";
    }
    return line + "changed since the earlier search: " + SinceChangeText(was, row);
}

}  // namespace

void RowNotes::add(const std::string& ip, const std::string& mac, RowNote::Mark mark,
                   const std::string& line) {
    RowNote& note = m_notes[{ip, mac}];
    // The Mark values are ordered, so max keeps the stronger one: a row with both a problem and a
    // change shows the problem mark, while both lines join its tooltip, separated by newlines.
    note.mark = std::max(note.mark, mark);
    note.tooltip += (note.tooltip.empty() ? "" : "\n") + line;
}

void RowNotes::set(const SearchProblems& problems, const std::vector<nlohmann::json>& rows,
                   const SinceComparison* since) {
    // Only the marks, problems and change lines are reset here; result reasons and remarks persist
    // until clear.
    m_notes.clear();
    m_sinceLines.clear();
    m_problems = problems;
    for (const auto& problem : problems) {
        // Problems of the whole search have no address and reach only listing, not any row.
        if (!problem.ip.empty()) {
            add(problem.ip, problem.mac, RowNote::kProblem, problem.text);
        }
    }
    if (since == nullptr) {
        return;
    }
    for (std::size_t index = 0; index < rows.size() && index < since->marks.size(); ++index) {
        const SinceMark& mark = since->marks[index];
        if (mark.since != "same") {
            const std::string line = sinceLine(mark.since, rows[index], mark.was);
            m_sinceLines.push_back(line);
            // The tooltip gets the line without its "ip mac: " prefix, since the row already shows
            // both.
            add(ResultText(rows[index], "ip"), ResultText(rows[index], "mac"), RowNote::kSince,
                line.substr(line.find(": ") + 2));
        }
    }
    for (const auto& row : since->gone) {
        m_sinceLines.push_back(sinceLine("gone", row, nullptr));
    }
}

void RowNotes::setResultReason(const std::string& ip, const std::string& mac, const std::string& reason) {
    if (reason.empty()) {
        m_resultReasons.erase({ip, mac});
    } else {
        m_resultReasons[{ip, mac}] = reason;
    }
}

std::string RowNotes::resultReason(const std::string& ip, const std::string& mac) const {
    const auto found = m_resultReasons.find({ip, mac});
    return found == m_resultReasons.end() ? std::string() : found->second;
}

void RowNotes::setRemark(const std::string& ip, const std::string& mac, const std::string& remark) {
    m_remarks[{ip, mac}] = remark;
}

std::string RowNotes::remark(const std::string& ip, const std::string& mac) const {
    const auto found = m_remarks.find({ip, mac});
    return found == m_remarks.end() ? std::string() : found->second;
}

RowNote RowNotes::note(const std::string& ip, const std::string& mac) const {
    const auto found = m_notes.find({ip, mac});
    return found == m_notes.end() ? RowNote() : found->second;
}

std::string RowNotes::listing() const {
    std::string text;
    for (const auto& problem : m_problems) {
        text += (problem.ip.empty() ? "" : problem.ip + " " + problem.mac + ": ") + problem.text + "\n";
    }
    for (const auto& line : m_sinceLines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace nodequest
