// nodequest-cli fw-version | restart | factory-default | get-config | api: the device HTTP operations.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/device_options.h"
#include "cli/device_targets.h"
#include "common/command_file.h"
#include "deviceops/api_command.h"
#include "deviceops/operation_table.h"
#include "deviceops/orva_thread.h"
#include "platform/utf8_path.h"
#include "ui/shown_text.h"

namespace nodequest::cli {
namespace {

// Runs the jobs (row = target index + 1) and returns each target's result texts in target order.
std::vector<std::vector<std::string>> runJobs(const std::vector<DeviceTarget>& targets,
                                              std::vector<DeviceJob> jobs, OperationSettings settings,
                                              Log& log) {
    // One slot per target in target order; a target that gets no job, or no result, keeps an empty
    // list.
    std::vector<std::vector<std::string>> results(targets.size());
    std::mutex mutex;
    // The callback may run on worker threads, so the mutex guards results. Row 1 lands in slot 0,
    // which is why every job's row must lie between 1 and targets.size().
    COrvaThread coordinator(std::move(jobs), std::move(settings), log, [&](const DeviceResult& result) {
        std::lock_guard lock(mutex);
        results[static_cast<std::size_t>(result.row - 1)] = result.texts;
    });
    // Must finish before returning, because the callback holds mutex and results by reference.
    coordinator.wait();
    return results;
}

DeviceJob jobFor(const std::vector<DeviceTarget>& targets, int row, int kind) {
    const DeviceTarget& target = targets[static_cast<std::size_t>(row - 1)];
    return DeviceJob{row, target.ip, target.port, target.mac, kind, {}, {}};
}

// Builds one OperationRow per target, numbered from 1 and carrying the target's project, or "DVR"
// for all rows when forceDvr. PlanOperation chooses which rows get a job and of what kind; each
// chosen row becomes a job for the same target.
std::vector<DeviceJob> plannedJobs(DeviceOperation operation, const std::vector<DeviceTarget>& targets,
                                   bool forceDvr) {
    std::vector<OperationRow> rows;
    for (std::size_t index = 0; index < targets.size(); ++index) {
        rows.push_back(
            OperationRow{static_cast<int>(index) + 1, forceDvr ? "DVR" : targets[index].project, "", true});
    }
    std::vector<DeviceJob> jobs;
    for (const PlannedDevice& device : PlanOperation(operation, rows)) {
        jobs.push_back(jobFor(targets, device.row, device.kind));
    }
    return jobs;
}

using SuccessRule = bool (*)(const std::string&);

bool isVersion(const std::string& text) {
    return !NeedsFirmwareQuery(text);
}
bool isRebootOk(const std::string& text) {
    return text == "Reboot OK";
}
bool isDefaultOk(const std::string& text) {
    return text == "Default OK";
}
bool isApiOk(const std::string& text) {
    return text == "Send API Cmd OK";
}
bool isValue(const std::string& text) {
    return text != "unknown" && text != "Unauthorized";
}

// A target succeeds when every text passes the rule and, unless listResults, there is at least one
// text. So a fw-version target with no result makes the exit code 1, while get-config accepts an
// empty list.
int printResults(const std::vector<DeviceTarget>& targets,
                 const std::vector<std::vector<std::string>>& results, const std::string& format,
                 bool listResults, SuccessRule succeeded) {
    bool allSucceeded = true;
    auto json = nlohmann::ordered_json::array();
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const auto& texts = results[index];
        allSucceeded = allSucceeded && (listResults || !texts.empty());
        for (const std::string& text : texts) {
            allSucceeded = allSucceeded && succeeded(text);
        }
        std::vector<std::string> shown;
        for (const std::string& text : texts) {
            shown.emplace_back(ShownText(text));
        }
        // Without listResults, only the first text is shown or written to JSON; any further texts
        // still count toward success.
        const std::string single = shown.empty() ? std::string() : shown.front();
        if (format == "json") {
            nlohmann::ordered_json entry{{"ip", targets[index].ip}, {"port", targets[index].port}};
            if (listResults) {
                entry["results"] = shown;
            } else {
                entry["result"] = single;
            }
            json.push_back(entry);
            // Skips the tab-separated line, so JSON mode writes only the array at the end.
            continue;
        }
        std::cout << targets[index].ip << '\t' << targets[index].port;
        for (const std::string& text : listResults ? shown : std::vector<std::string>{single}) {
            std::cout << '\t' << text;
        }
        std::cout << '\n';
    }
    if (format == "json") {
        // The replace handler substitutes invalid UTF-8 in device texts instead of letting dump
        // throw.
        std::cout << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    }
    return allSucceeded ? kExitOk : kExitFailure;
}

// Only the credentials are set in the settings here; get-config also adds its commands.
int runOperation(DeviceOperation operation, const DeviceOptions& options, bool forceDvr,
                 SuccessRule succeeded, Log& log) {
    const auto targets = ResolveTargets(options);
    OperationSettings settings;
    settings.credentials = CredentialsOf(options);
    const auto results = runJobs(targets, plannedJobs(operation, targets, forceDvr), settings, log);
    return printResults(targets, results, options.format, false, succeeded);
}

// UsageError does not return, so both failure paths end the command before any job is planned.
std::vector<CommandSection> readCommands(const std::string& path) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    if (!file) {
        UsageError("cannot read command file " + path);
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const CommandFileParse parse = ParseCommandFile(text);
    if (parse.formatError) {
        UsageError(std::string(kCommandFileFormatError) + "\n(" + path + " line " +
                   std::to_string(parse.errorLine) + ")");
    }
    return parse.file.sections;
}

int runGetConfig(const DeviceOptions& options, const std::string& commandFile, Log& log) {
    OperationSettings settings;
    // The command file is read before targets are resolved, so a bad file stops the command before
    // any device is contacted.
    settings.commands = readCommands(commandFile);
    const auto targets = ResolveTargets(options);
    settings.credentials = CredentialsOf(options);
    const auto results =
        runJobs(targets, plannedJobs(DeviceOperation::GetConfig, targets, false), settings, log);
    return printResults(targets, results, options.format, true, isValue);
}

int runApi(const DeviceOptions& options, const std::string& commandTemplate, const std::string& startText,
           const std::string& modeText, Log& log) {
    const auto targets = ResolveTargets(options);
    // A mode text that does not parse falls back to NoChange.
    const ApiNumbering numbering = ParseApiNumbering(modeText).value_or(ApiNumbering::NoChange);
    // The template check gets the target count; any notice it returns ends the command as a usage
    // error.
    const std::string notice =
        CheckApiTemplate(commandTemplate, startText, numbering, static_cast<int>(targets.size()),
                         LookupIn(MessageCatalogue{}));
    if (!notice.empty()) {
        UsageError(notice);
    }
    // An empty --start passes, giving 0 with end pointing at the terminator; "7" gives 7, and "7a"
    // stops at 'a' and is refused.
    char* end = nullptr;
    const long start = std::strtol(startText.c_str(), &end, 10);
    if (!startText.empty() && *end != '\0') {
        UsageError("--start is not a number: " + startText);
    }
    std::vector<DeviceJob> jobs;
    // Every target gets an API job, and each row gets its own command built from the template, the
    // start number and the numbering mode.
    for (int row = 1; row <= static_cast<int>(targets.size()); ++row) {
        jobs.push_back(jobFor(targets, row, kWorkerApi));
        jobs.back().apiCommand = ApiCommandForRow(commandTemplate, start, numbering, row);
    }
    OperationSettings settings;
    settings.credentials = CredentialsOf(options);
    const int exitCode =
        printResults(targets, runJobs(targets, jobs, settings, log), options.format, false, isApiOk);
    if (ApiCommandResetsDevices(commandTemplate)) {
        // Sent to stderr, so stdout holds only the results.
        std::cerr << "Factory default need to wait a few seconds to reboot system.\n";
    }
    return exitCode;
}

}  // namespace

void AddDeviceCommands(CLI::App& app, CliContext& context) {
    // Static so each subcommand's own options outlive this function until its callback runs.
    static DeviceOptions firmware, restart, reset, config, api;
    auto* fw = app.add_subcommand("fw-version", "Read the firmware version of devices");
    AddDeviceOptions(fw, firmware);
    fw->callback([&context] {
        context.exitCode =
            runOperation(DeviceOperation::GetFirmwareVersion, firmware, false, isVersion, context.log);
    });

    // Only restart has --dvr; it gives every target the "DVR" project before planning.
    static bool dvr = false;
    auto* restartCommand = app.add_subcommand("restart", "Restart devices");
    AddDeviceOptions(restartCommand, restart);
    restartCommand->add_flag("--dvr", dvr, "Restart through the login pages of DVR/NVR devices");
    restartCommand->callback([&context] {
        context.exitCode =
            runOperation(DeviceOperation::RestartDevice, restart, dvr, isRebootOk, context.log);
    });

    auto* resetCommand = app.add_subcommand("factory-default", "Return devices to their factory defaults");
    AddDeviceOptions(resetCommand, reset);
    resetCommand->callback([&context] {
        context.exitCode =
            runOperation(DeviceOperation::FactoryDefault, reset, false, isDefaultOk, context.log);
    });

    // The command file defaults to kCommandFileName when --command-file is not given.
    static std::string commandFile = kCommandFileName;
    auto* configCommand =
        app.add_subcommand("get-config", "Run the read commands of a command file on devices");
    AddDeviceOptions(configCommand, config);
    configCommand->add_option("--command-file", commandFile,
                              "Command file (default ./NodequestGetConfig.txt)");
    configCommand->callback(
        [&context] { context.exitCode = runGetConfig(config, commandFile, context.log); });

    // modeText starts as "NoChange", matching the fallback runApi uses.
    static std::string commandTemplate, startText, modeText = "NoChange";
    auto* apiCommand =
        app.add_subcommand("api", "Send one CGI command to devices (one %d numbered per device)");
    AddDeviceOptions(apiCommand, api);
    apiCommand->add_option("--command", commandTemplate, "CGI command without its leading slash")->required();
    apiCommand->add_option("--start", startText, "Number put in place of %d");
    apiCommand->add_option("--mode", modeText, "NoChange, Increment or Decrement")
        ->check(CLI::IsMember({"NoChange", "Increment", "Decrement"}));
    apiCommand->callback(
        [&context] { context.exitCode = runApi(api, commandTemplate, startText, modeText, context.log); });
}

}  // namespace nodequest::cli
