#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ui/search_problem.h"
#include "ui/since_comparison.h"

namespace nodequest {

// What the grid's narrow first column shows for a device row: a mark and its tooltip.
struct RowNote {
    enum Mark { kNone, kSince, kProblem };  // a problem outranks a change since the earlier search
    Mark mark = kNone;
    std::string tooltip;
};

// The notes of one search's rows, found by address and MAC, and the list the status label opens.
class RowNotes {
  public:
    // `rows` are the search's rows in the order `since` marked them (no comparison: nullptr). The result
    // reasons stay until `clear`.
    void set(const SearchProblems& problems, const std::vector<nlohmann::json>& rows,
             const SinceComparison* since);
    void clear() { *this = RowNotes(); }

    RowNote note(const std::string& ip, const std::string& mac) const;
    // Why a command's result in a row is not the answer asked for (a version read that gave "unknown");
    // an empty reason forgets the earlier one. Kept until the next search.
    void setResultReason(const std::string& ip, const std::string& mac, const std::string& reason);
    std::string resultReason(const std::string& ip, const std::string& mac) const;
    // What the row's cells say when hovered, besides any mark: a family device that also answers ONVIF.
    void setRemark(const std::string& ip, const std::string& mac, const std::string& remark);
    std::string remark(const std::string& ip, const std::string& mac) const;
    // True when any row has a mark, so the first column is worth showing.
    bool anyMark() const { return !m_notes.empty(); }
    int problemCount() const { return static_cast<int>(m_problems.size()); }
    const SearchProblems& problems() const { return m_problems; }
    // Every problem on a line of its own ("ip mac: text" for a device's), then what changed since the
    // earlier search, gone devices included.
    std::string listing() const;

  private:
    void add(const std::string& ip, const std::string& mac, RowNote::Mark mark, const std::string& line);

    std::map<std::pair<std::string, std::string>, RowNote> m_notes;
    std::map<std::pair<std::string, std::string>, std::string> m_resultReasons;
    std::map<std::pair<std::string, std::string>, std::string> m_remarks;
    SearchProblems m_problems;
    std::vector<std::string> m_sinceLines;
};

}  // namespace nodequest
