// nodequest-cli rollout: firmware to many devices, then each device's version read back after its restart.
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/device_options.h"
#include "deviceops/rollout.h"
#include "deviceops/upload_texts.h"
#include "ui/csv_export.h"

namespace nodequest::cli {
namespace {

struct RolloutOptions {
    DeviceOptions devices;
    std::string file;
    std::string want;
    double rebootTimeout = 600;
    double pollSeconds = 5;
};

// Tells each device's end as it comes when the output is a table; keeps quiet otherwise.
class ConsoleRollout : public RolloutObserver {
  public:
    explicit ConsoleRollout(bool table) : m_table(table) {}
    void deviceChanged(std::size_t, const RolloutDevice& device) override {
        if (m_table && device.outcome != RolloutOutcome::kPending) {
            std::lock_guard lock(m_output);
            std::cout << device.ip << ":" << device.port << "  " << RolloutOutcomeText(device.outcome)
                      << std::endl;
        }
    }
    void uploadProgress(int) override {}
    void rolloutFinished() override {}

  private:
    bool m_table;
    std::mutex m_output;
};

std::string shownVersion(const std::string& version) {
    return version.empty() ? "-" : version;
}

void printDevices(const std::vector<RolloutDevice>& devices, const std::string& format) {
    if (format == "json") {
        auto rows = nlohmann::ordered_json::array();
        for (const auto& device : devices) {
            rows.push_back({{"ip", device.ip},
                            {"port", device.port},
                            {"before", device.before},
                            {"after", device.after},
                            {"outcome", RolloutOutcomeText(device.outcome)},
                            {"detail", device.detail}});
        }
        std::cout << rows.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        return;
    }
    if (format == "csv") {
        std::cout << CsvLine({"IP", "Port", "Before", "After", "Outcome", "Detail"});
        for (const auto& device : devices) {
            std::cout << CsvLine({device.ip, device.port, device.before, device.after,
                                  RolloutOutcomeText(device.outcome), device.detail});
        }
        return;
    }
    std::cout << "\nIP\tPort\tBefore\t\tAfter\tOutcome\tDetail\n";
    for (const auto& device : devices) {
        std::cout << device.ip << '\t' << device.port << '\t' << shownVersion(device.before) << "\t->\t"
                  << shownVersion(device.after) << '\t' << RolloutOutcomeText(device.outcome) << '\t'
                  << device.detail << '\n';
    }
}

int runRollout(const RolloutOptions& options, Log& log) {
    const MessageCatalogue catalogue;
    const CatalogueLookup texts = LookupIn(catalogue);
    const auto targets = ResolveTargets(options.devices);
    if (const std::string refused = FileNameRefusal(FileNameOf(options.file), UploadKind::Firmware, texts);
        !refused.empty()) {
        std::cerr << refused << std::endl;
        return kExitFailure;
    }
    RolloutSettings settings;
    std::string error;
    settings.upgrade.job.file = UploadFile::Open(options.file, error);
    if (!settings.upgrade.job.file) {
        std::cerr << error << std::endl;
        return kExitFailure;
    }
    const DeviceCredentials credentials = CredentialsOf(options.devices);
    settings.upgrade.job.kind = UploadKind::Firmware;
    settings.upgrade.job.username = credentials.username;
    settings.upgrade.job.password = credentials.password;
    settings.upgrade.job.fileName = FileNameOf(options.file);
    settings.upgrade.texts = texts;
    settings.wantedVersion = options.want;
    settings.rebootTimeout = std::chrono::milliseconds(static_cast<long long>(options.rebootTimeout * 1000));
    settings.pollInterval = std::chrono::milliseconds(static_cast<long long>(options.pollSeconds * 1000));
    std::vector<UpgradeTarget> devices;
    for (const DeviceTarget& target : targets) {
        devices.push_back({target.ip, target.port});
    }
    ConsoleRollout observer(options.devices.format == "table");
    Rollout rollout(devices, settings, observer, log);
    rollout.wait();
    printDevices(rollout.devices(), options.devices.format);
    return rollout.allOnWantedVersion() ? kExitOk : kExitFailure;
}

}  // namespace

void AddRolloutCommand(CLI::App& app, CliContext& context) {
    static RolloutOptions options;
    CLI::App* command = app.add_subcommand(
        "rollout", "Upgrade the devices not yet on a version and check each one's version after its restart");
    AddDeviceOptions(command, options.devices, true);
    command->add_option("--file", options.file, "The firmware file")->required();
    command->add_option("--want", options.want, "The version every device should end on")->required();
    command
        ->add_option("--reboot-timeout", options.rebootTimeout,
                     "Seconds to wait for an upgraded device to come back (default 600)")
        ->check(CLI::Range(0.0, 86400.0));
    command
        ->add_option("--poll-seconds", options.pollSeconds,
                     "Seconds between version reads while devices restart (default 5)")
        ->check(CLI::Range(0.05, 600.0));
    command->callback([&context] { context.exitCode = runRollout(options, context.log); });
}

}  // namespace nodequest::cli
