// nodequest-cli onvif: the devices that answer a WS-Discovery search, ONVIF ones only unless --all.
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/onvif_json.h"
#include "cli/onvif_options.h"
#include "cli/search_options.h"
#include "discovery/onvif_scopes.h"

namespace nodequest::cli {
namespace {

struct OnvifCommandOptions {
    SearchOptions search;
    std::string range;
    bool all = false;
    bool info = false;
    std::string user;
    std::string password;
    std::string format = "table";
};

nlohmann::json rowJson(const OnvifResponder& responder) {
    nlohmann::json row;
    AddOnvifKeys(responder, row);
    row["name"] = OnvifScopeValue(responder.match.scopes, "name");
    row["hardware"] = OnvifScopeValue(responder.match.scopes, "hardware");
    row["address"] = responder.sourceAddress;
    row["adapter"] = responder.adapterAddress;
    row["outside_subnet"] = responder.outsideSubnet;
    row["onvif"] = responder.onvif;
    row["metadata_version"] = responder.match.metadataVersion;
    return row;
}

void printTable(const std::vector<OnvifResponder>& responders) {
    std::cout << std::left << std::setw(17) << "Address" << std::setw(24) << "Name" << std::setw(20)
              << "Hardware"
              << "XAddr\n";
    for (const OnvifResponder& responder : responders) {
        std::cout << std::setw(17) << responder.sourceAddress << std::setw(24)
                  << OnvifScopeValue(responder.match.scopes, "name") << std::setw(20)
                  << OnvifScopeValue(responder.match.scopes, "hardware") << responder.xaddr
                  << (responder.outsideSubnet ? "  (outside the adapter's subnet)" : "") << '\n';
        std::cout << "  endpoint " << responder.match.endpoint << '\n';
    }
    std::cout << responders.size() << " WS-Discovery device(s)\n";
}

void run(const OnvifCommandOptions& options, CliContext& context) {
    SearchRequest request;
    OnvifSearchOptions search;
    std::string problem = BuildSearchRequest(options.search, request, context.log);
    if (problem.empty()) {
        problem = BuildOnvifSearch(request, options.range, search);
    }
    if (!problem.empty()) {
        std::cerr << "cannot search: " << problem << '\n';
        context.exitCode = kExitFailure;
        return;
    }
    if (options.all) {
        search.probeTypes.push_back(kDevicesProfileDevice);
    }
    std::vector<OnvifResponder> responders = SearchOnvif(search, context.log);
    std::erase_if(responders,
                  [&](const OnvifResponder& responder) { return !options.all && !responder.onvif; });
    if (options.format == "json") {
        nlohmann::json rows = nlohmann::json::array();
        for (const OnvifResponder& responder : responders) {
            rows.push_back(rowJson(responder));
            if (options.info) {  // the device-information reader takes this place
                rows.back()["info_error"] = "reading device information is not available in this build";
            }
        }
        std::cout << rows.dump(2) << '\n';
    } else {
        printTable(responders);
    }
}

}  // namespace

void AddOnvifCommand(CLI::App& app, CliContext& context) {
    auto* onvif =
        app.add_subcommand("onvif", "List the ONVIF cameras and recorders that answer WS-Discovery");
    static OnvifCommandOptions options;
    onvif->add_option("--adapter", options.search.adapter,
                      "Adapter address, or all (default: the first address)");
    onvif->add_option("--delay", options.search.delay, "Delay time: how long answers are collected")
        ->check(CLI::IsMember({"short", "middle", "long"}));
    onvif->add_option("--onvif-range", options.range,
                      "Also probe each address FIRST-LAST (at most 4096) where multicast does not reach");
    onvif->add_flag("--all", options.all, "List every WS-Discovery responder, ONVIF or not");
    onvif->add_flag("--info", options.info, "Read each device's information with the credentials");
    onvif->add_option("--user", options.user, "Sign-in user for --info");
    onvif->add_option("--password", options.password, "Sign-in password for --info");
    onvif->add_option("--format", options.format, "Output format")->check(CLI::IsMember({"table", "json"}));
    onvif->callback([&context] { run(options, context); });
}

}  // namespace nodequest::cli
