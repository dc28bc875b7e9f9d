// nodequest-cli report: the site's handover report as one HTML file.
#include <ctime>
#include <iostream>

#include "cli/cli_context.h"
#include "platform/local_time.h"
#include "platform/regular_file.h"
#include "platform/utf8_path.h"
#include "ui/report_file.h"
#include "ui/search_export_reader.h"

namespace nodequest::cli {
namespace {

struct ReportOptions {
    std::string devicesFile;
    std::vector<std::string> resultFiles;
    std::string outFile;
};

std::string readText(const std::string& path) {
    std::string text;
    std::string error;
    if (!ReadRegularFile(path, text, error)) {
        UsageError(error);
    }
    return text;
}

int writeReport(const ReportOptions& options) {
    std::vector<nlohmann::json> devices;
    std::string error;
    if (!ReadSearchExport(readText(options.devicesFile), devices, error)) {
        UsageError(options.devicesFile + ": " + error);
    }
    std::vector<RunResults> runs;
    for (const std::string& path : options.resultFiles) {
        RunResults run;
        if (!ReadRunResults(readText(path), run, error)) {
            UsageError(path + ": " + error);
        }
        LoadSnapshotPictures(run, PathFromUtf8(path));
        runs.push_back(std::move(run));
    }
    const SiteReport report =
        BuildSiteReport(devices, runs, ReportGeneratedText(LocalTime(std::time(nullptr))));
    if (!WriteReportFile(PathFromUtf8(options.outFile), report)) {
        std::cerr << "cannot write " << options.outFile << '\n';
        return kExitFailure;
    }
    std::cout << options.outFile << ": " << devices.size() << " device(s)\n";
    return kExitOk;
}

}  // namespace

void AddReportCommand(CLI::App& app, CliContext& context) {
    static ReportOptions options;
    auto* report =
        app.add_subcommand("report", "Write the site's handover report as one self-contained HTML file");
    report->add_option("--devices", options.devicesFile, "The devices: a search's JSON or CSV export")
        ->required();
    report->add_option("--results", options.resultFiles,
                       "JSON results of plan apply, rollout, check-passwords or onvif time, password and "
                       "snapshot runs to add");
    report->add_option("--out", options.outFile, "The HTML file to write")->required();
    report->callback([&context] { context.exitCode = writeReport(options); });
}

}  // namespace nodequest::cli
