/*
 * Prepares and saves the HTML site report. Snapshot pictures are read from disk into the run
 * before rendering, the footer line is formatted from a local time, and the rendered page goes
 * through a replacement file that takes the target's place only on commit.
 */
#include "ui/report_file.h"

#include "platform/regular_file.h"
#include "platform/replacement_file.h"
#include "platform/utf8_path.h"
#include "ui/report_html.h"

namespace nodequest {
namespace {

constexpr std::size_t kMaxPictureBytes = 8 * 1024 * 1024;

// Accepts a picture only when it reads, is at most 8 MiB and begins with the JPEG start bytes FF
// D8; an empty or one-byte file fails.
bool readPicture(const std::filesystem::path& file, std::string& jpeg) {
    std::string error;
    return ReadRegularFile(Utf8FromPath(file), jpeg, error) && jpeg.size() <= kMaxPictureBytes &&
           jpeg.size() >= 2 && static_cast<unsigned char>(jpeg[0]) == 0xFF &&
           static_cast<unsigned char>(jpeg[1]) == 0xD8;
}

}  // namespace

void LoadSnapshotPictures(RunResults& run, const std::filesystem::path& resultsFile) {
    if (run.kind != RunResults::kSnapshots) {
        return;
    }
    for (const auto& row : run.rows) {
        const std::string name = ResultText(row, "file");
        // A name already in run.pictures is skipped, so rows that share a file cost one read.
        if (name.empty() || ResultText(row, "outcome") != "saved" || run.pictures.contains(name)) {
            continue;
        }
        const std::filesystem::path file = PathFromUtf8(name);
        std::string jpeg;
        if (readPicture(file, jpeg) ||
            (file.is_relative() && readPicture(resultsFile.parent_path() / file, jpeg))) {
            run.pictures[name] = std::move(jpeg);
        }
    }
}

std::string ReportGeneratedText(const std::tm& localTime) {
    char when[32];
    std::strftime(when, sizeof(when), "%Y-%m-%d %H:%M", &localTime);
    return std::string("Generated on ") + when + " by Nodequest " + NODEQUEST_VERSION;
}

bool WriteReportFile(const std::filesystem::path& file, const SiteReport& report) {
    ReplacementFile output(file);
    if (!output.isOpen()) {
        return false;
    }
    output.write(RenderReportHtml(report));
    return output.commit();
}

}  // namespace nodequest
