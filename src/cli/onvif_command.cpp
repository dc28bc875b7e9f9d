// nodequest-cli onvif: the devices that answer a WS-Discovery search, ONVIF ones only unless --all.
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/onvif_options.h"
#include "cli/search_options.h"
#include "deviceops/onvif_device_info.h"
#include "discovery/onvif_date_time.h"
#include "discovery/onvif_json.h"
#include "discovery/onvif_scopes.h"

namespace nodequest::cli {
namespace {

// Each field is bound to one option of the onvif command; search also carries the adapter and
// delay options.
struct OnvifCommandOptions {
    SearchOptions search;
    // FIRST-LAST text handed to BuildOnvifSearch; empty means no range probes.
    std::string range;
    // Keeps non-ONVIF responders and adds a further probe type to the search.
    bool all = false;
    bool info = false;
    // user and password are used only when info is set.
    std::string user;
    std::string password;
    std::string format = "table";
};

// Columns that both formats show are read from the discovery scopes, so a responder without a name
// or hardware scope shows whatever OnvifScopeValue returns for a missing scope.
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

// Services are collected in responder order, and callers look a report up by its responder's
// index.
std::vector<OnvifDeviceReport> readInformation(const std::vector<OnvifResponder>& responders,
                                               const OnvifCommandOptions& options, Log& log) {
    std::vector<std::string> services;
    for (const OnvifResponder& responder : responders) {
        services.push_back(responder.xaddr);
    }
    return ReadOnvifDevicesInformation(services, {options.user, options.password}, log);
}

// Only one of the two key groups is set: the five information fields when they were read,
// otherwise info_error.
void addInformationKeys(const OnvifDeviceReport& report, nlohmann::json& row) {
    if (report.information) {
        row["manufacturer"] = report.information->manufacturer;
        row["model"] = report.information->model;
        row["firmware"] = report.information->firmware;
        row["serial"] = report.information->serial;
        row["hardware_id"] = report.information->hardwareId;
    } else {
        row["info_error"] = report.error;
    }
    // The offset is null when no offset was measured, so the key is always present in the row.
    row["clock_offset_s"] =
        report.clockOffsetSeconds ? nlohmann::json(*report.clockOffsetSeconds) : nlohmann::json();
}

// One line of device information under a responder, when it was read.
std::string informationLine(const OnvifDeviceReport& report) {
    // Without information the line carries the error text instead.
    if (!report.information) {
        return "  information: " + report.error + "\n";
    }
    std::string line = "  " + report.information->manufacturer + " " + report.information->model +
                       ", firmware " + report.information->firmware + ", serial " +
                       report.information->serial;
    if (report.clockOffsetSeconds) {
        line += ", clock " + ClockOffsetText(*report.clockOffsetSeconds);
    }
    return line + "\n";
}

// With no --info, reports is empty, so only the address line and the endpoint line are printed for
// each responder.
void printTable(const std::vector<OnvifResponder>& responders,
                const std::vector<OnvifDeviceReport>& reports) {
    // setw pads but never truncates, so a value longer than its column pushes the columns after it
    // to the right.
    std::cout << std::left << std::setw(17) << "Address" << std::setw(24) << "Name" << std::setw(20)
              << "Hardware"
              << "XAddr\n";
    for (std::size_t index = 0; index < responders.size(); ++index) {
        const OnvifResponder& responder = responders[index];
        std::cout << std::setw(17) << responder.sourceAddress << std::setw(24)
                  << OnvifScopeValue(responder.match.scopes, "name") << std::setw(20)
                  << OnvifScopeValue(responder.match.scopes, "hardware") << responder.xaddr
                  << (responder.outsideSubnet ? "  (outside the adapter's subnet)" : "") << '\n';
        std::cout << "  endpoint " << responder.match.endpoint << '\n';
        // The size check keeps the loop safe when reports is empty or shorter than the responder
        // list.
        if (index < reports.size()) {
            std::cout << informationLine(reports[index]);
        }
    }
    std::cout << responders.size() << " WS-Discovery device(s)\n";
}

// Searches, filters, optionally reads device information, then prints; setup problems set
// kExitFailure rather than raising a usage error.
void run(const OnvifCommandOptions& options, CliContext& context) {
    SearchRequest request;
    OnvifSearchOptions search;
    std::string problem = BuildSearchRequest(options.search, request, context.log);
    // The ONVIF options are built only when the device search request succeeded, so the first
    // problem found is the one reported.
    if (problem.empty()) {
        problem = BuildOnvifSearch(request, options.range, search);
    }
    if (!problem.empty()) {
        std::cerr << "cannot search: " << problem << '\n';
        context.exitCode = kExitFailure;
        return;
    }
    // The extra probe type is added after BuildOnvifSearch, which replaces the whole options
    // value.
    if (options.all) {
        search.probeTypes.push_back(kDevicesProfileDevice);
    }
    std::vector<OnvifResponder> responders = SearchOnvif(search, context.log);
    // Filtering happens before --info, so responders that are dropped are never signed in to.
    std::erase_if(responders,
                  [&](const OnvifResponder& responder) { return !options.all && !responder.onvif; });
    const std::vector<OnvifDeviceReport> reports =
        options.info ? readInformation(responders, options, context.log) : std::vector<OnvifDeviceReport>{};
    if (options.format == "json") {
        nlohmann::json rows = nlohmann::json::array();
        for (std::size_t index = 0; index < responders.size(); ++index) {
            rows.push_back(rowJson(responders[index]));
            // With --info, reports is indexed directly by responder.
            if (options.info) {
                addInformationKeys(reports[index], rows.back());
            }
        }
        std::cout << rows.dump(2) << '\n';
    } else {
        printTable(responders, reports);
    }
}

}  // namespace

void AddOnvifCommand(CLI::App& app, CliContext& context) {
    auto* onvif =
        app.add_subcommand("onvif", "List the ONVIF cameras and recorders that answer WS-Discovery");
    // Static because CLI11 keeps references to these fields after this function returns.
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
    CLI::App* time = AddOnvifTimeCommand(*onvif, context);
    CLI::App* snapshot = AddOnvifSnapshotCommand(*onvif, context);
    CLI::App* password = AddOnvifPasswordCommand(*onvif, context);
    // context is captured by reference; it lives in main for the whole parse.
    onvif->callback([&context, time, snapshot, password] {
        // The onvif callback also fires when one of its subcommands was chosen; this check keeps
        // the listing from running alongside time, snapshot or password.
        if (!time->parsed() && !snapshot->parsed() && !password->parsed()) {
            run(options, context);
        }
    });
}

}  // namespace nodequest::cli
