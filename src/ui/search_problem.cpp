/*
 * Picks out the texts of one row's problems by exact IP and MAC match; search-wide problems, which
 * have an empty IP, never match.
 */
#include "ui/search_problem.h"

namespace nodequest {

std::vector<std::string> RowProblemTexts(const SearchProblems& problems, const std::string& ip,
                                         const std::string& mac) {
    std::vector<std::string> texts;
    for (const auto& problem : problems) {
        if (!problem.ip.empty() && problem.ip == ip && problem.mac == mac) {
            texts.push_back(problem.text);
        }
    }
    return texts;
}

}  // namespace nodequest
