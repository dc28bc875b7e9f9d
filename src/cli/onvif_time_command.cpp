// nodequest-cli onvif time: reads, or sets, the clocks of ONVIF cameras named by address.
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/device_options.h"
#include "deviceops/onvif_clock_set.h"
#include "discovery/ws_username_token.h"
#include "platform/time_zone.h"

namespace nodequest::cli {
namespace {

struct OnvifTimeOptions {
    DeviceOptions devices;
    bool set = false;
    std::string ntpServer;
    bool keepTimeZone = false;
};

// Any error in the --ntp value is raised here, before any camera is contacted.
ClockSetting settingOf(const OnvifTimeOptions& options) {
    ClockSetting setting;
    // --ntp is checked before --set; with neither given, the source keeps ClockSetting's default,
    // and runTime treats only ReadOnly as a read.
    if (!options.ntpServer.empty()) {
        const std::optional<NtpServer> server = ParseNtpServer(options.ntpServer);
        if (!server) {
            UsageError("not an IPv4 address or DNS name: --ntp " + options.ntpServer);
        }
        setting.source = ClockSetting::Source::Ntp;
        setting.ntpServer = *server;
    } else if (options.set) {
        setting.source = ClockSetting::Source::ThisComputer;
    }
    // The time zone is filled in whatever the source, including when the run only reads.
    if (!options.keepTimeZone) {
        setting.timeZone = ThisComputerTimeZone();
    }
    return setting;
}

nlohmann::json offsetJson(const std::optional<std::int64_t>& offset) {
    return offset ? nlohmann::json(*offset) : nlohmann::json();
}

// Offsets are null when no offset was measured; reads also add the clock fields from the first
// reading, which are all null when that reading failed.
nlohmann::ordered_json rowJson(const DeviceTarget& target, const OnvifClockReport& report, bool readOnly) {
    nlohmann::ordered_json row = {{"ip", target.ip},
                                  {"port", target.port},
                                  {"before_offset_s", offsetJson(report.beforeOffset)},
                                  {"after_offset_s", offsetJson(report.afterOffset)},
                                  {"outcome", report.outcome},
                                  {"detail", report.detail},
                                  {"checked_at", Iso8601Utc(report.checkedAt)}};
    if (readOnly) {
        const bool read = report.before.has_value();
        row["utc_time"] = read ? nlohmann::json(Iso8601Utc(report.before->utc)) : nlohmann::json();
        row["time_zone"] = read ? nlohmann::json(report.before->timeZone) : nlohmann::json();
        row["daylight_savings"] = read ? nlohmann::json(report.before->daylightSavings) : nlohmann::json();
        row["ntp"] = read ? nlohmann::json(report.before->ntp) : nlohmann::json();
    }
    return row;
}

std::string tableLine(const DeviceTarget& target, const OnvifClockReport& report, bool readOnly) {
    std::string line = target.ip + "\t" + report.outcome + "\t" + report.detail;
    // Reads add the UTC time, the time zone and the DST and NTP flags; when no reading exists the
    // line has only the outcome and detail.
    if (readOnly && report.before) {
        line += "\t" + Iso8601Utc(report.before->utc) + "\tTZ " + report.before->timeZone +
                (report.before->daylightSavings ? "\tDST" : "\tno DST") +
                (report.before->ntp ? "\tNTP" : "\tmanual");
    }
    return line;
}

int runTime(const OnvifTimeOptions& options, Log& log) {
    const std::vector<DeviceTarget> targets = ResolveTargets(options.devices);
    const ClockSetting setting = settingOf(options);
    std::vector<std::string> services;
    for (const DeviceTarget& target : targets) {
        services.push_back(DeviceServiceUrl(target));
    }
    // Reports are looked up by target index below.
    const std::vector<OnvifClockReport> reports =
        SetOnvifClocks(services, {options.devices.user, options.devices.password}, setting, log);
    const bool readOnly = setting.source == ClockSetting::Source::ReadOnly;
    // A read run succeeds only on kClockRead outcomes, a set run only on kClockSet; any other
    // outcome on any camera gives kExitFailure.
    const char* const wanted = readOnly ? kClockRead : kClockSet;
    bool allDone = true;
    auto rows = nlohmann::ordered_json::array();
    for (std::size_t index = 0; index < targets.size(); ++index) {
        allDone = allDone && reports[index].outcome == wanted;
        if (options.devices.format == "json") {
            rows.push_back(rowJson(targets[index], reports[index], readOnly));
        } else {
            std::cout << tableLine(targets[index], reports[index], readOnly) << '\n';
        }
    }
    if (options.devices.format == "json") {
        std::cout << rows.dump(2) << '\n';
    }
    return allDone ? kExitOk : kExitFailure;
}

}  // namespace

CLI::App* AddOnvifTimeCommand(CLI::App& onvif, CliContext& context) {
    // Static because CLI11 keeps references to these fields after this function returns.
    static OnvifTimeOptions options;
    auto* time = onvif.add_subcommand(
        "time",
        "Read each camera's clock (UTC time, offset, time zone, DST, NTP), or set it to this computer's "
        "UTC time (--set) or to NTP (--ntp SERVER), then read it back");
    AddCameraTargetOptions(time, options.devices);
    auto* set = time->add_flag("--set", options.set, "Set each clock to this computer's UTC time");
    time->add_option("--ntp", options.ntpServer,
                     "Set each camera to take its time from this NTP server (IPv4 address or DNS name)")
        ->excludes(set);
    time->add_flag("--keep-time-zone", options.keepTimeZone,
                   "Keep each camera's own time zone instead of this computer's");
    time->add_option("--user", options.devices.user, "Sign-in user for --set or --ntp");
    time->add_option("--password", options.devices.password, "Sign-in password for --set or --ntp");
    time->callback([&context] { context.exitCode = runTime(options, context.log); });
    return time;
}

}  // namespace nodequest::cli
