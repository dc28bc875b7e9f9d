// nodequest-cli search: one device search, printed as the grid, JSON or the export file's CSV.
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/onvif_json.h"
#include "cli/onvif_options.h"
#include "cli/search_options.h"
#include "discovery/http_description_fetcher.h"
#include "discovery/port_forward_engine.h"
#include "discovery/record_json.h"
#include "discovery/relay_http_search.h"
#include "discovery/ssdp_device_finder.h"
#include "discovery/upnp_result_step.h"
#include "discovery/upnp_rows.h"
#include "platform/ipv4.h"
#include "platform/os_description.h"
#include "ui/csv_export.h"
#include "ui/search_run.h"
#include "ui/shown_text.h"

namespace nodequest::cli {
namespace {

constexpr const char* kColumnTitles[] = {"Model", "Project", "Name", "IP",
                                         "Port",  "Netmask", "MAC",  "Firmware"};

void printTable(const SearchResult& result) {
    const GridModel& grid = result.table.grid;
    std::vector<std::size_t> widths;
    for (int column = 0; column < grid.columnCount(); ++column) {
        std::size_t width = std::string_view(kColumnTitles[std::min(column, 7)]).size();
        for (int row = 1; row < grid.rowCount(); ++row) {
            width = std::max(width, ShownText(grid.cell(column, row)).size());
        }
        widths.push_back(width);
    }
    auto printRow = [&](auto cellText) {
        for (int column = 0; column < grid.columnCount(); ++column) {
            std::cout << std::left << std::setw(static_cast<int>(widths[column]) + 2) << cellText(column);
        }
        std::cout << '\n';
    };
    printRow([](int column) { return kColumnTitles[std::min(column, 7)]; });
    for (int row = 1; row < grid.rowCount() && result.outcome.found; ++row) {
        printRow([&](int column) { return ShownText(grid.cell(column, row)); });
    }
    std::cout << result.outcome.statusText << '\n';
}

// Adds the UPnP cameras' rows after the search, as the window's result thread does.
void addUpnpRows(CPortForwardEngine& engine, const std::string& project, SearchResult& result) {
    const std::vector<tComUnitInfo> records = CollectUpnpRecords(engine);
    const UpnpRowsOutcome rows =
        FinishUpnpSearch(engine, records, project, result.outcome.found, result.table);
    result.outcome.found = rows.deviceCount > 0;
    result.outcome.statusText =
        rows.deviceCount > 0 ? DevicesFoundText(rows.deviceCount) : "0 device(s) found!";
}

void printJson(const SearchResult& result) {
    const GridModel& grid = result.table.grid;
    nlohmann::json rows = nlohmann::json::array();
    for (int row = 1; row < grid.rowCount() && result.outcome.found; ++row) {
        const tComUnitInfo* record = result.table.findRecord(grid.cell(kColIp, row), grid.cell(kColMac, row));
        nlohmann::json json = RecordToJson(record ? *record : EmptyRecord());
        json["firmware"] = std::string(ShownText(grid.cell(kColFirmware, row)));
        const bool upnpRow = grid.cell(kColMac, row).find("NULL") != std::string::npos;
        json["source"] = upnpRow ? "upnp" : result.throughRelay ? "relay" : "broadcast";
        for (const OnvifRow& onvif : result.onvifRows) {
            if (onvif.ip == grid.cell(kColIp, row)) {
                AddOnvifKeys(onvif.responder, json);  // a family row that also answers ONVIF keeps its source
                if (!onvif.familyRow) {
                    json["source"] = "onvif";
                }
                break;
            }
        }
        rows.push_back(json);
    }
    std::cout << rows.dump(2) << '\n';
}

}  // namespace

void AddSearchCommand(CLI::App& app, CliContext& context) {
    auto* search = app.add_subcommand("search", "Search for devices and list them sorted");
    static SearchOptions options;
    const std::map<std::string, int> sortColumns = {{"MODEL", 0}, {"PROJ", 1},    {"NAME", 2}, {"IP", 3},
                                                    {"PORT", 4},  {"NETMASK", 5}, {"MAC", 6}};
    search->add_option("--adapter", options.adapter, "Adapter address, or all (default: the first address)");
    search->add_option("--delay", options.delay, "Delay time")
        ->check(CLI::IsMember({"short", "middle", "long"}));
    search->add_option("--relay", options.relay, "Ask this relay instead of broadcasting");
    search->add_option("--protocol", options.protocol, "Relay protocol")
        ->check(CLI::IsMember({"TCP", "HttpCmd", "UDP"}));
    search->add_option("--project", options.project, "Project filter");
    search->add_option("--sort", options.sortColumn, "Sort column")
        ->transform(CLI::CheckedTransformer(sortColumns));
    search->add_option("--format", options.format, "Output format")
        ->check(CLI::IsMember({"table", "json", "csv"}));
    search->add_flag("--upnp", options.upnp,
                     "Add the Axis and Vivotek cameras found by UPnP (project ALL or UPNP)");
    search->add_flag("--onvif", options.onvif, "Add the ONVIF cameras and recorders of any maker");
    search->add_option(
        "--onvif-range", options.onvifRange,
        "With --onvif, also probe each address FIRST-LAST (at most 4096) where multicast does not reach");
    search->callback([&context] {
        SearchRequest request;
        std::string problem = BuildSearchRequest(options, request, context.log);
        request.onvifChecked = options.onvif;
        if (problem.empty() && options.onvif) {
            problem = BuildOnvifSearch(request, options.onvifRange, request.onvif);
        }
        if (!problem.empty()) {
            std::cerr << "cannot search: " << problem << '\n';
            context.exitCode = kExitFailure;
            return;
        }
        CPortForwardEngine engine(std::make_shared<SsdpDeviceFinder>(
            SsdpSearchOptions{}, std::make_shared<HttpDescriptionFetcher>(), context.log));
        const bool upnp = options.upnp && ProjectIncludesUpnp(options.project) && engine.start() == 1;
        SearchResult result = RunSearch(request, context.log);
        if (upnp) {
            addUpnpRows(engine, options.project, result);
        }
        if (!result.ran) {
            std::cerr << "cannot search: the adapter " << request.adapterText << " cannot receive\n";
            context.exitCode = kExitFailure;
            return;
        }
        if (!result.warning.empty()) {
            std::cerr << "Warning: " << result.warning << '\n';
        }
        if (options.format == "json") {
            printJson(result);
        } else if (options.format == "csv") {
            std::cout << CsvText(result.table.grid);
        } else {
            printTable(result);
        }
    });
}

}  // namespace nodequest::cli
