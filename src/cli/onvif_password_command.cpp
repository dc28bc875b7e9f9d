// nodequest-cli onvif password: gives an account of each ONVIF camera a new password, kept in a file.
#include <iostream>
#include <nlohmann/json.hpp>

#include "cli/cli_context.h"
#include "cli/device_options.h"
#include "deviceops/onvif_password_change.h"
#include "discovery/ws_username_token.h"
#include "platform/utf8_path.h"

namespace nodequest::cli {
namespace {

// devices holds the targets, the format and the current sign-in (--current-user,
// --current-password); user names the account whose password changes.
struct OnvifPasswordOptions {
    DeviceOptions devices;  // user and password: the current sign-in
    std::string user;
    std::string newPassword;
    bool generate = false;
    std::string outFile;
};

// Any usage error is raised here, before a single camera is contacted.
OnvifPasswordRequest requestOf(const OnvifPasswordOptions& options) {
    OnvifPasswordRequest request;
    // The current password is passed on as given, with no PasswordOrDefault fallback.
    request.current = {options.devices.user, options.devices.password};
    // With --current-user admin and no --user, the password of the account admin is changed; with
    // neither option given, user is empty and the command stops.
    request.user = options.user.empty() ? options.devices.user : options.user;
    if (request.user.empty()) {
        UsageError("no user to change: give --user or --current-user");
    }
    // With --generate, newPassword stays empty in the request.
    if (!options.generate) {
        if (options.newPassword.empty()) {
            UsageError("give --new-password PASSWORD (not empty) or --generate");
        }
        request.newPassword = options.newPassword;
    }
    request.file = PathFromUtf8(options.outFile);
    return request;
}

// Never the password: these rows go to the screen and to scripts.
nlohmann::ordered_json rowJson(const DeviceTarget& target, const std::string& user,
                               const OnvifPasswordReport& report, const std::string& checkedAt) {
    return {{"ip", target.ip},           {"port", target.port},     {"user", user},
            {"outcome", report.outcome}, {"detail", report.detail}, {"checked_at", checkedAt}};
}

// Targets and the request are validated first, so a bad target or missing password fails before
// anything is sent.
int runPassword(const OnvifPasswordOptions& options, Log& log) {
    const std::vector<DeviceTarget> targets = ResolveTargets(options.devices);
    const OnvifPasswordRequest request = requestOf(options);
    std::vector<OnvifPasswordDevice> devices;
    for (const DeviceTarget& target : targets) {
        devices.push_back({DeviceServiceUrl(target), target.ip, target.mac});
    }
    const OnvifPasswordRun run = ChangeOnvifPasswords(devices, request, log);
    // One timestamp, taken after every camera has been handled, is shared by all rows.
    const std::string checkedAt = Iso8601Utc(SystemUtcSeconds());
    // When nothing was sent, the message becomes a usage error and the program exits with
    // kExitUsage.
    if (!run.sent) {
        UsageError(run.error);
    }
    bool allChanged = true;
    auto rows = nlohmann::ordered_json::array();
    for (std::size_t index = 0; index < targets.size(); ++index) {
        // Reports are looked up by target index.
        const OnvifPasswordReport& report = run.reports[index];
        // Only a change that was verified by signing in again counts toward a zero exit code.
        allChanged = allChanged && report.outcome == kPasswordChangedAndVerified;
        if (options.devices.format == "json") {
            rows.push_back(rowJson(targets[index], request.user, report, checkedAt));
        } else {
            std::cout << targets[index].ip << '\t' << request.user << '\t' << report.outcome << '\t'
                      << report.detail << '\n';
        }
    }
    if (options.devices.format == "json") {
        std::cout << rows.dump(2) << '\n';
    }
    // An error after sending fails the run even when every row reports success.
    if (!run.error.empty()) {
        std::cerr << run.error << '\n';
        return kExitFailure;
    }
    return allChanged ? kExitOk : kExitFailure;
}

}  // namespace

CLI::App* AddOnvifPasswordCommand(CLI::App& onvif, CliContext& context) {
    static OnvifPasswordOptions options;
    auto* password = onvif.add_subcommand(
        "password",
        "Give an account of each camera a new password (one for all, or a strong one generated per camera), "
        "kept in an owner-only CSV file written before anything is sent, then sign in with it to prove it");
    // AddCameraTargetOptions clears the default user, so --current-user has to be given unless
    // --user names the account.
    AddCameraTargetOptions(password, options.devices);
    password->add_option("--user", options.user,
                         "The account whose password changes (default: --current-user)");
    auto* shared =
        password->add_option("--new-password", options.newPassword, "One new password for every camera");
    auto* generate = password->add_flag("--generate", options.generate,
                                        "A strong password of 20 characters generated for each camera");
    // Set in both directions, so either order on the command line is rejected; giving neither is
    // caught later in requestOf.
    shared->excludes(generate);
    generate->excludes(shared);
    password
        ->add_option("--out", options.outFile,
                     "CSV file for the new passwords (ip,mac,user,password,outcome)")
        ->required();
    // The sign-in options write straight into devices, where requestOf reads them as the current
    // credentials.
    password->add_option("--current-user", options.devices.user, "Sign-in user that makes the change");
    password->add_option("--current-password", options.devices.password, "Its password");
    password->callback([&context] { context.exitCode = runPassword(options, context.log); });
    return password;
}

}  // namespace nodequest::cli
