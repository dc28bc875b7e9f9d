// nodequest-cli upgrade | config-upload: firmware and configuration files to one or many devices.
#include <cstdio>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/device_options.h"
#include "deviceops/upgrade_run.h"
#include "deviceops/upload_texts.h"
#include "platform/terminal.h"

namespace nodequest::cli {
namespace {

struct UploadOptions {
    DeviceOptions devices;
    std::string file;
};

// Prints each device's status as it changes and, on a terminal, the progress bar on stderr.
class ConsoleObserver : public UpgradeObserver {
  public:
    ConsoleObserver(const std::vector<DeviceTarget>& targets, std::string initial, bool table)
        : m_targets(targets),
          m_statuses(targets.size(), std::move(initial)),
          m_table(table),
          m_bar(StandardErrorIsTerminal()) {}

    void progressChanged(int position) override {
        if (m_bar) {
            std::lock_guard lock(m_output);
            std::fprintf(stderr, "\r[%-50s] %3d%%",
                         std::string(static_cast<std::size_t>(position / 2), '#').c_str(), position);
        }
    }
    void labelChanged(const std::string&) override {}
    void noticeShown(const std::string& text) override {
        std::lock_guard lock(m_output);
        std::cerr << (m_bar ? "\n" : "") << text << "\n";
    }
    void workerReleased(std::size_t) override {}
    void credentialsRefused() override {}
    void statusChanged(std::size_t index, const std::string& status) override {
        std::lock_guard lock(m_output);
        m_statuses[index] = status;
        if (m_table) {
            std::cout << (m_bar ? "\n" : "") << m_targets[index].ip << "  " << status << std::endl;
        }
    }
    void runFinished(bool) override {
        if (m_bar) {
            std::lock_guard lock(m_output);
            std::cerr << "\n";
        }
    }
    const std::vector<std::string>& statuses() const { return m_statuses; }

  private:
    const std::vector<DeviceTarget>& m_targets;
    std::vector<std::string> m_statuses;
    bool m_table;
    bool m_bar;
    std::mutex m_output;
};

// The file's refusal text before anything is sent, or "" when it may go.
std::string refusal(const UploadOptions& options, UploadKind kind, const CatalogueLookup& texts) {
    if (options.file.empty()) {
        return texts(upload_text::kNoFileSelected);
    }
    return FileNameRefusal(FileNameOf(options.file), kind, texts);
}

void printSummary(const std::vector<DeviceTarget>& targets, const std::vector<std::string>& statuses,
                  const std::string& finishedText, bool json) {
    if (json) {
        nlohmann::json array = nlohmann::json::array();
        for (std::size_t i = 0; i < targets.size(); ++i) {
            array.push_back({{"ip", targets[i].ip}, {"port", targets[i].port}, {"result", statuses[i]}});
        }
        std::cout << array.dump(2) << std::endl;
        return;
    }
    std::size_t finished = 0;
    for (const std::string& status : statuses) {
        finished += status == finishedText ? 1 : 0;
    }
    std::cout << finished << " of " << targets.size() << " device(s) finished." << std::endl;
}

int runUpload(const UploadOptions& options, UploadKind kind, Log& log) {
    const MessageCatalogue catalogue;
    const CatalogueLookup texts = LookupIn(catalogue);
    const auto targets = ResolveTargets(options.devices);
    if (const std::string refused = refusal(options, kind, texts); !refused.empty()) {
        std::cerr << refused << std::endl;
        return kExitFailure;
    }
    UpgradeRunSettings settings;
    std::string error;
    settings.job.file = UploadFile::Open(options.file, error);
    if (!settings.job.file) {
        std::cerr << error << std::endl;
        return kExitFailure;
    }
    const DeviceCredentials credentials = CredentialsOf(options.devices);
    settings.job.kind = kind;
    settings.job.username = credentials.username;
    settings.job.password = credentials.password;
    settings.job.fileName = FileNameOf(options.file);
    settings.texts = texts;
    const bool json = options.devices.format == "json";
    ConsoleObserver observer(targets, texts(upload_text::kAvailable), !json);
    std::vector<UpgradeTarget> devices;
    for (const DeviceTarget& target : targets) {
        devices.push_back({target.ip, target.port});
    }
    UpgradeRun run(devices, settings, observer, log);
    run.wait();
    const std::string finishedText = texts(upload_text::kUploadFinished);
    printSummary(targets, observer.statuses(), finishedText, json);
    if (run.succeeded()) {
        (json ? std::cerr : std::cout) << texts(upload_text::kRebootNotice) << std::endl;
    }
    for (const std::string& status : observer.statuses()) {
        if (status != finishedText) {
            return kExitFailure;
        }
    }
    return kExitOk;
}

void addUploadCommand(CLI::App& app, CliContext& context, const char* name, const char* help, UploadKind kind,
                      UploadOptions& options) {
    CLI::App* command = app.add_subcommand(name, help);
    AddDeviceOptions(command, options.devices);
    command->add_option("--file", options.file, "The file to upload");
    command->callback(
        [&context, &options, kind] { context.exitCode = runUpload(options, kind, context.log); });
}

}  // namespace

void AddUploadCommands(CLI::App& app, CliContext& context) {
    static UploadOptions upgrade, configuration;
    addUploadCommand(app, context, "upgrade", "Upgrade the firmware of the devices", UploadKind::Firmware,
                     upgrade);
    addUploadCommand(app, context, "config-upload", "Upload a configuration file to the devices",
                     UploadKind::Configuration, configuration);
}

}  // namespace nodequest::cli
