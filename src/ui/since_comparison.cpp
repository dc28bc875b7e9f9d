/*
 * Compares two searches' exported rows. Earlier rows go into a multimap keyed by identity, and
 * each current row takes and removes one earlier row with its key, preferring one at the same IP.
 * Earlier rows left unmatched become the gone list, in their earlier order. SinceChangeText both
 * decides same versus changed and describes the change.
 */
#include "ui/since_comparison.h"

#include <algorithm>
#include <map>

#include "ui/run_results.h"

namespace nodequest {
namespace {

constexpr const char* kComparedKeys[] = {"ip", "name", "firmware"};

// UPnP rows carry "NULL" where a MAC would be; an empty MAC identifies nothing either.
std::string identity(const nlohmann::json& row) {
    const std::string mac = ResultText(row, "mac");
    // An empty MAC, or one holding NULL, falls back to IP plus model, so two such devices at one
    // address with different models stay apart.
    if (mac.empty() || mac.find("NULL") != std::string::npos) {
        return "ip " + ResultText(row, "ip") + " " + ResultText(row, "model");
    }
    return "mac " + mac;
}

}  // namespace

SinceComparison CompareSince(const std::vector<nlohmann::json>& earlier,
                             const std::vector<nlohmann::json>& current) {
    std::multimap<std::string, std::size_t> unmatched;
    for (std::size_t index = 0; index < earlier.size(); ++index) {
        unmatched.emplace(identity(earlier[index]), index);
    }
    SinceComparison comparison;
    for (const auto& row : current) {
        // Among earlier rows of one MAC, the one at the same address is this row's earlier self.
        const auto [first, last] = unmatched.equal_range(identity(row));
        // Defaults to the first row with the key; a later candidate at the same IP overrides it,
        // so the last same-IP one wins. With no key match, first equals last and the row is new.
        auto match = first;
        for (auto candidate = first; candidate != last; ++candidate) {
            if (ResultText(earlier[candidate->second], "ip") == ResultText(row, "ip")) {
                match = candidate;
            }
        }
        if (match == last) {
            comparison.marks.push_back({"new", nullptr});
            continue;
        }
        const nlohmann::json& was = earlier[match->second];
        // Erasing lets each earlier row match at most one current row; a second current row with
        // the same identity takes the next one or is new.
        unmatched.erase(match);
        comparison.marks.push_back(SinceChangeText(was, row).empty() ? SinceMark{"same", nullptr}
                                                                     : SinceMark{"changed", was});
    }
    std::vector<std::size_t> goneIndexes;
    for (const auto& [key, index] : unmatched) {
        goneIndexes.push_back(index);
    }
    // The multimap iterates in identity order, so sorting the indexes restores the earlier rows'
    // order.
    std::sort(goneIndexes.begin(), goneIndexes.end());
    for (const std::size_t index : goneIndexes) {
        comparison.gone.push_back(earlier[index]);
    }
    return comparison;
}

std::string SinceChangeText(const nlohmann::json& was, const nlohmann::json& now) {
    std::string change;
    for (const char* key : kComparedKeys) {
        if (ResultText(was, key) != ResultText(now, key)) {
            change += (change.empty() ? "" : ", ") + std::string(key) + " " + ResultText(was, key) + " -> " +
                      ResultText(now, key);
        }
    }
    return change;
}

}  // namespace nodequest
