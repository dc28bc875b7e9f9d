// nodequest-cli plan check | plan apply: an address plan file checked against a search, then sent
// device by device and verified by searching again.
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/cli_context.h"
#include "cli/device_targets.h"
#include "cli/setup_search.h"
#include "netconfig/plan_run.h"
#include "platform/regular_file.h"
#include "ui/csv_export.h"

namespace nodequest::cli {
namespace {

// A plan file larger than this is no plan (the reader refuses more rows anyway).
constexpr std::size_t kPlanFileLimit = 4 * 1024 * 1024;

struct PlanOptions {
    SearchOptions search;
    std::string file;
    std::string user = "Admin";
    std::string password;
    int verifyTimeout = 60;
};

bool readPlan(const std::string& path, AddressPlan& plan) {
    std::string bytes, error;
    if (!ReadRegularFile(path, bytes, error)) {
        std::cerr << "cannot read the plan: " << error << '\n';
        return false;
    }
    if (bytes.size() > kPlanFileLimit) {
        std::cerr << path << ": the plan is larger than " << kPlanFileLimit / (1024 * 1024) << " MiB\n";
        return false;
    }
    plan = ReadAddressPlan(bytes);
    if (!plan.error.empty()) {
        std::cerr << path << ":" << plan.errorLine << ": " << plan.error << "; nothing was sent\n";
        return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& texts, const char* separator) {
    std::string text;
    for (const auto& part : texts) {
        text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

void printTable(const AddressPlan& plan, const std::vector<PlanRowReport>& reports) {
    std::cout << "MAC\tFound\t\tPlanned\tOutcome";
    for (const auto& title : plan.extraColumns) {
        std::cout << '\t' << title;
    }
    std::cout << "\tProblems\n";
    for (const auto& report : reports) {
        std::cout << report.row.mac << '\t' << (report.found ? report.foundIp() : "-") << "\t->\t"
                  << report.plannedIp() << '\t' << PlanOutcomeText(report.outcome);
        for (const auto& extra : report.row.extras) {
            std::cout << '\t' << extra;
        }
        std::cout << '\t' << joined(report.problems, "; ") << '\n';
    }
}

void printCsv(const AddressPlan& plan, const std::vector<PlanRowReport>& reports) {
    std::vector<std::string> titles = {"MAC", "Found IP", "Planned IP", "Outcome"};
    titles.insert(titles.end(), plan.extraColumns.begin(), plan.extraColumns.end());
    titles.push_back("Problems");
    std::cout << CsvLine(titles);
    for (const auto& report : reports) {
        std::vector<std::string> cells = {report.row.mac, report.foundIp(), report.plannedIp(),
                                          PlanOutcomeText(report.outcome)};
        cells.insert(cells.end(), report.row.extras.begin(), report.row.extras.end());
        cells.push_back(joined(report.problems, "; "));
        std::cout << CsvLine(cells);
    }
}

void printJson(const std::vector<PlanRowReport>& reports) {
    auto rows = nlohmann::ordered_json::array();
    for (const auto& report : reports) {
        rows.push_back({{"mac", report.row.mac},
                        {"found_ip", report.foundIp()},
                        {"planned_ip", report.plannedIp()},
                        {"outcome", PlanOutcomeText(report.outcome)},
                        {"problems", report.problems}});
    }
    std::cout << rows.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void printReports(const std::string& format, const AddressPlan& plan,
                  const std::vector<PlanRowReport>& reports) {
    if (format == "json") {
        printJson(reports);
    } else if (format == "csv") {
        printCsv(plan, reports);
    } else {
        printTable(plan, reports);
    }
}

// A plan as read and checked against a search, with the route its setup packets take.
struct CheckedPlan {
    AddressPlan plan;
    SearchResult found;
    SetupRoute route;
    std::vector<PlanRowReport> reports;
};

// Reads the plan, searches and checks it; false when any of that could not be done.
bool checkPlan(const PlanOptions& options, CheckedPlan& checked, Log& log) {
    if (!readPlan(options.file, checked.plan) ||
        !SearchForSetup(options.search, checked.found, checked.route, log)) {
        return false;
    }
    checked.reports =
        CheckAddressPlan(checked.plan, checked.found.table.devices, checked.route.adapters.addresses());
    return true;
}

int runCheck(const PlanOptions& options, Log& log) {
    CheckedPlan checked;
    if (!checkPlan(options, checked, log)) {
        return kExitFailure;
    }
    printReports(options.search.format, checked.plan, checked.reports);
    return PlanApplicable(checked.reports) ? kExitOk : kExitFailure;
}

// Searches again until every sent row shows its planned settings or the time is up; devices may take
// a while to come back on a new address.
void verify(const PlanOptions& options, std::vector<PlanRowReport>& reports, Log& log) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.verifyTimeout);
    for (;;) {
        SearchResult found;
        SetupRoute route;
        if (SearchForSetup(options.search, found, route, log) &&
            VerifyAddressPlan(reports, found.table.devices)) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
}

int runApply(const PlanOptions& options, Log& log) {
    CheckedPlan checked;
    if (!checkPlan(options, checked, log)) {
        return kExitFailure;
    }
    const MessageCatalogue catalogue;
    UdpSetupTransport transport(checked.route, log);
    SendAddressPlan(checked.reports, checked.found.table, transport,
                    {options.user, PasswordOrDefault(options.password)}, LookupIn(catalogue), log);
    verify(options, checked.reports, log);
    printReports(options.search.format, checked.plan, checked.reports);
    for (const auto& report : checked.reports) {
        if (report.outcome != PlanOutcome::kVerified && report.outcome != PlanOutcome::kSkipped) {
            return kExitFailure;
        }
    }
    return kExitOk;
}

void addOptions(CLI::App* command, PlanOptions& options) {
    command
        ->add_option("--file", options.file, "The plan: CSV with the columns MAC, IP, Netmask, Gateway, DNS")
        ->required();
    command->add_option("--adapter", options.search.adapter, "Adapter address, or all (default: the first)");
    command->add_option("--relay", options.search.relay,
                        "Search and send through this relay address over UDP instead of broadcasting");
    command->add_option("--delay", options.search.delay, "Delay time of the search")
        ->check(CLI::IsMember({"short", "middle", "long"}));
    command->add_option("--format", options.search.format, "Output format")
        ->check(CLI::IsMember({"table", "json", "csv"}));
    options.search.protocol = "UDP";  // a relay carries setup packets only over UDP
}

}  // namespace

void AddPlanCommands(CLI::App& app, CliContext& context) {
    auto* plan =
        app.add_subcommand("plan", "Check or apply an address plan file (which MAC gets which address)");
    plan->require_subcommand(1);
    static PlanOptions options;

    auto* check = plan->add_subcommand("check", "Check the plan against the devices a search finds");
    addOptions(check, options);
    check->callback([&context] { context.exitCode = runCheck(options, context.log); });

    auto* apply =
        plan->add_subcommand("apply", "Send every device its planned settings, then search to verify");
    addOptions(apply, options);
    apply->add_option("--user", options.user, "Device ID (default Admin)");
    apply->add_option("--password", options.password,
                      "Device password (default 9317, or NODEQUEST_PASSWORD)");
    apply
        ->add_option("--verify-timeout", options.verifyTimeout,
                     "Seconds to keep searching until every device shows its planned settings (default 60)")
        ->check(CLI::Range(0, 3600));
    apply->callback([&context] { context.exitCode = runApply(options, context.log); });
}

}  // namespace nodequest::cli
