#pragma once

#include <string>
#include <vector>

namespace nodequest {

// One thing wrong that a search revealed, with what to do about it. A device's problem names its row by
// address and MAC; a problem of the search as a whole has both empty.
struct SearchProblem {
    std::string ip;
    std::string mac;
    std::string text;

    bool operator==(const SearchProblem&) const = default;
};

using SearchProblems = std::vector<SearchProblem>;

// The texts of the problems of the row with this address and MAC, in order.
std::vector<std::string> RowProblemTexts(const SearchProblems& problems, const std::string& ip,
                                         const std::string& mac);

}  // namespace nodequest
