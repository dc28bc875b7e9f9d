// nodequest-cli search: one device search, printed as the grid, JSON or the export file's CSV.
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/onvif_options.h"
#include "cli/search_findings.h"
#include "cli/search_options.h"
#include "discovery/http_description_fetcher.h"
#include "discovery/port_forward_engine.h"
#include "discovery/relay_http_search.h"
#include "discovery/ssdp_device_finder.h"
#include "discovery/upnp_result_step.h"
#include "discovery/upnp_rows.h"
#include "platform/ipv4.h"
#include "platform/os_description.h"
#include "ui/csv_export.h"
#include "ui/device_problems.h"
#include "ui/search_problems.h"
#include "ui/search_rows.h"
#include "ui/search_run.h"
#include "ui/shown_text.h"
#include "ui/since_comparison.h"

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

SearchProblems diagnose(const SearchResult& result, const SearchRequest& request,
                        const SearchOptions& options) {
    SearchSetting setting{request.adapters.addresses(), options.relay, options.protocol};
    return DiagnoseSearch(result, setting, HostAddresses(QueryPlatformAdapters()));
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
    search->add_flag("--check", options.check,
                     "After the list, print what looks wrong: address conflicts, foreign subnets, silent "
                     "adapters, why a relay search found nothing");
    search->add_option("--since", options.since,
                       "Mark what changed since an earlier search (its JSON or CSV export): new, changed, "
                       "same, and the gone devices after the list");
    search->add_flag("--onvif", options.onvif, "Add the ONVIF cameras and recorders of any maker");
    search->add_option(
        "--onvif-range", options.onvifRange,
        "With --onvif, also probe each address FIRST-LAST (at most 4096) where multicast does not reach");
    search->callback([&context] {
        std::vector<nlohmann::json> earlier;
        if (const std::string unread = options.since.empty() ? "" : ReadEarlierSearch(options.since, earlier);
            !unread.empty()) {
            std::cerr << "cannot compare: " << unread << '\n';
            context.exitCode = kExitFailure;
            return;
        }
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
        const SearchProblems problems = diagnose(result, request, options);
        const std::vector<nlohmann::json> rows = SearchRows(result);
        const SinceComparison since = CompareSince(earlier, rows);
        const SinceComparison* comparison = options.since.empty() ? nullptr : &since;
        if (options.format == "json") {
            std::cout << JsonRows(rows, problems, comparison).dump(2) << '\n';
        } else if (options.format == "csv") {
            std::cout << CsvText(result.table.grid);
        } else {
            printTable(result);
        }
        std::ostream& after = options.format == "table" ? std::cout : std::cerr;
        if (comparison != nullptr && options.format != "json") {
            PrintSince(rows, since, after);
        }
        if (options.check) {
            PrintProblems(problems, after);
        }
    });
}

}  // namespace nodequest::cli
