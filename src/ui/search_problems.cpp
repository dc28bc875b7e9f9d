/*
 * Turns the outcome of a device search into advice texts for the user. FindSearchProblems gathers
 * the search-wide problems (silent adapters, a full receive store and a failed relay), each with
 * empty IP and MAC. DiagnoseSearch appends the per-device problems from FindDeviceProblems after
 * them, so search-wide entries come first.
 */
#include "ui/search_problems.h"

#include <algorithm>

#include "ui/device_problems.h"

namespace nodequest {
namespace {

// Each connect failure gets its own hint; any other value falls back to a generic one.
std::string connectFailureText(ConnectFailure failure, const std::string& relay, const std::string& port) {
    switch (failure) {
        case ConnectFailure::kRefused:
            return "The relay " + relay + " refused the connection on port " + port +
                   ": check the relay's address and that its relay service runs.";
        case ConnectFailure::kNoRoute:
            return "No route to the relay " + relay + " (port " + port +
                   "): check the relay's address, the cable and the gateway.";
        case ConnectFailure::kTimedOut:
            return "The relay " + relay + " did not answer the connection on port " + port +
                   " in time: check the address and any firewall between.";
        default:
            return "Could not connect to the relay " + relay + " on port " + port +
                   ": check the relay's address.";
    }
}

std::string relayFailureText(const RelayFailure& failure, const SearchSetting& setting) {
    const std::string& relay = setting.relay;
    const std::string port = std::to_string(failure.port);
    switch (failure.kind) {
        case RelayFailure::kName:
            return "\"" + relay + "\" is not an IPv4 address: type the relay's address, such as 10.0.0.2.";
        case RelayFailure::kUnresolved:
            return "The name \"" + relay + "\" does not resolve: type the relay's IPv4 address instead.";
        case RelayFailure::kConnect:
            return connectFailureText(failure.connect, relay, port);
        case RelayFailure::kNoAnswer:
            // Any protocol other than TCP or HttpCmd is treated as UDP, where no connection is
            // made, so the text speaks of the UDP port.
            if (setting.protocol != "TCP" && setting.protocol != "HttpCmd") {
                return "The relay " + relay + " sent no answer to its UDP port " + port +
                       " in time: check the address and any firewall between.";
            }
            return "The relay " + relay + " accepted the connection on port " + port +
                   " but sent no answer in time.";
        case RelayFailure::kNotRelayPage:
            // A relay typed without a colon has no explicit port, so the advice suggests adding
            // one; with a colon, the address and port themselves are in question.
            return "The page at port " + port + " of " + relay + " is not a relay's device table: " +
                   (relay.find(':') == std::string::npos
                        ? "add the relay page's port to the address (" + relay + ":PORT)."
                        : "check the relay page's address and port.");
        // An unlisted kind yields an empty text, which FindSearchProblems drops instead of adding
        // a blank problem.
        default:
            return "";
    }
}

void addSilentAdapters(const DeviceSearchResult& result, const SearchSetting& setting,
                       SearchProblems& problems) {
    const auto& answers = result.adapterAnswers;
    // A silent adapter counts as a problem only when another adapter answered; if none did,
    // nothing is reported here. Example: answers {3, 0, 2} name the second adapter.
    if (std::none_of(answers.begin(), answers.end(), [](int count) { return count > 0; })) {
        return;
    }
    // answers and adapterAddresses are matched by index, and only up to the length of the shorter
    // one.
    for (std::size_t index = 0; index < answers.size() && index < setting.adapterAddresses.size(); ++index) {
        if (answers[index] == 0) {
            problems.push_back(
                {"", "",
                 "The adapter " + setting.adapterAddresses[index] +
                     " got no answer while others did: check its cable and VLAN, and whether "
                     "a firewall drops UDP port 6667 (on Linux, \"nft list ruleset\" shows the "
                     "firewall rules)."});
        }
    }
}

}  // namespace

SearchProblems FindSearchProblems(const DeviceSearchResult& result, const SearchSetting& setting) {
    SearchProblems problems;
    addSilentAdapters(result, setting, problems);
    if (result.storeFull) {
        problems.push_back({"", "",
                            "The receive store filled: more devices answered than one pass holds. Search "
                            "again with \"All NetCard\" to collect them all."});
    }
    // Relay failures are reported only when the relay search found no devices at all.
    if (result.throughRelay && result.table.devices.empty()) {
        if (std::string text = relayFailureText(result.relayFailure, setting); !text.empty()) {
            problems.push_back({"", "", std::move(text)});
        }
    }
    return problems;
}

SearchProblems DiagnoseSearch(const DeviceSearchResult& result, const SearchSetting& setting,
                              const std::vector<AdapterAddress>& hostAddresses) {
    SearchProblems problems = FindSearchProblems(result, setting);
    // The device checks are told whether the search was direct, which is the negation of
    // throughRelay.
    const SearchProblems devices =
        FindDeviceProblems(result.table.devices, hostAddresses, !result.throughRelay);
    problems.insert(problems.end(), devices.begin(), devices.end());
    return problems;
}

}  // namespace nodequest
