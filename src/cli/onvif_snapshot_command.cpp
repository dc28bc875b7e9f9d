// nodequest-cli onvif snapshot: saves one picture per ONVIF camera named by address.
#include <cctype>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "cli/cli_context.h"
#include "cli/device_options.h"
#include "deviceops/onvif_snapshot.h"
#include "discovery/ws_username_token.h"
#include "platform/replacement_file.h"
#include "platform/utf8_path.h"
#include "platform/writable_folder.h"

namespace nodequest::cli {
namespace {

struct OnvifSnapshotOptions {
    DeviceOptions devices;
    std::string outDir;
};

// A name every file system takes: the MAC (its colons made dashes) when the devices file knows it, else
// the address and a port other than 80. Anything but letters, digits, dots and dashes becomes "_", so a
// devices file cannot lead the write out of the folder.
std::string baseName(const DeviceTarget& target) {
    std::string name =
        target.mac.empty() ? target.ip + (target.port == "80" ? "" : "_" + target.port) : target.mac;
    for (char& character : name) {
        const bool kept = std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '.' ||
                          character == '-' || character == '_';
        // The colon test comes first because ':' is not in the kept set and would otherwise become
        // "_".
        character = character == ':' ? '-' : kept ? character : '_';
    }
    return name;
}

// One file name per camera: a name taken earlier in the run gets a number.
std::vector<std::string> fileNames(const std::vector<DeviceTarget>& targets) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const DeviceTarget& target : targets) {
        const std::string base = baseName(target);
        std::string name = base + ".jpg";
        // Bases cam, cam and cam-2 give cam.jpg, cam-2.jpg and then cam-2-2.jpg, because the third
        // base's own name is already taken.
        for (int number = 2; taken.count(name) > 0; ++number) {
            name = base + "-" + std::to_string(number) + ".jpg";
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

// "saved", or why the picture is not in the folder.
std::string save(const OnvifSnapshot& snapshot, const std::filesystem::path& file) {
    // A failed fetch is reported as is, and no file is created or replaced.
    if (!snapshot.error.empty()) {
        return snapshot.error;
    }
    ReplacementFile written(file);
    // A file that could not be opened and a commit that failed both give the same "not written"
    // outcome.
    if (written.isOpen()) {
        written.write(snapshot.jpeg);
        if (written.commit()) {
            return kSnapshotSaved;
        }
    }
    return "not written: " + Utf8FromPath(file);
}

// The folder is checked before targets are resolved, so a bad --out-dir fails before any camera is
// contacted.
int runSnapshot(const OnvifSnapshotOptions& options, Log& log) {
    const std::filesystem::path folder = PathFromUtf8(options.outDir);
    // The error_code overload keeps is_directory from throwing; a folder that cannot be inspected
    // reads as not a directory.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error) || !IsWritableFolder(folder)) {
        UsageError("--out-dir " + options.outDir + ": not a folder this program can write to");
    }
    const std::vector<DeviceTarget> targets = ResolveTargets(options.devices);
    std::vector<std::string> services;
    for (const DeviceTarget& target : targets) {
        services.push_back(DeviceServiceUrl(target));
    }
    // Every picture is fetched before any file is written.
    const std::vector<OnvifSnapshot> snapshots =
        FetchOnvifSnapshots(services, {options.devices.user, options.devices.password}, log);
    const std::string checkedAt = Iso8601Utc(SystemUtcSeconds());
    // Names come from the whole target list, so duplicate bases are numbered in target order.
    const std::vector<std::string> names = fileNames(targets);
    bool allSaved = true;
    auto rows = nlohmann::ordered_json::array();
    for (std::size_t index = 0; index < targets.size(); ++index) {
        const std::filesystem::path file = folder / PathFromUtf8(names[index]);
        const std::string outcome = save(snapshots[index], file);
        const bool saved = outcome == kSnapshotSaved;
        allSaved = allSaved && saved;
        // Unsaved rows show no path: an empty table column and null in JSON.
        const std::string shownFile = saved ? Utf8FromPath(file) : std::string();
        if (options.devices.format == "json") {
            rows.push_back({{"ip", targets[index].ip},
                            {"port", targets[index].port},
                            {"file", saved ? nlohmann::json(shownFile) : nlohmann::json()},
                            {"outcome", outcome},
                            {"checked_at", checkedAt}});
        } else {
            std::cout << targets[index].ip << '\t' << outcome << (saved ? "\t" + shownFile : "") << '\n';
        }
    }
    if (options.devices.format == "json") {
        std::cout << rows.dump(2) << '\n';
    }
    // A single unsaved picture makes the run fail.
    return allSaved ? kExitOk : kExitFailure;
}

}  // namespace

CLI::App* AddOnvifSnapshotCommand(CLI::App& onvif, CliContext& context) {
    // Static because CLI11 keeps references to these fields after this function returns.
    static OnvifSnapshotOptions options;
    auto* snapshot = onvif.add_subcommand(
        "snapshot",
        "Save each camera's picture (the first media profile's snapshot) as a JPEG named by its "
        "MAC or address");
    AddCameraTargetOptions(snapshot, options.devices);
    snapshot->add_option("--out-dir", options.outDir, "Folder the pictures are written to")->required();
    // The user defaults to empty, because AddCameraTargetOptions cleared "Admin".
    snapshot->add_option("--user", options.devices.user, "Sign-in user");
    snapshot->add_option("--password", options.devices.password, "Sign-in password");
    snapshot->callback([&context] { context.exitCode = runSnapshot(options, context.log); });
    return snapshot;
}

}  // namespace nodequest::cli
