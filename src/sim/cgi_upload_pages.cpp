/*
 * Decides how the simulated device answers its upgrade and upload pages and which uploads count as
 * new firmware. The server asks IsUploadPage whether to stream a body and UpgradePageAnswer for
 * the answer. After a 200 answer it uses FirmwareAccepted, UpgradesOnUpload and IsUpgradeStartPage
 * to decide whether to restart at once, stage the file or start the staged one.
 */
#include "sim/cgi_upload_pages.h"

#include <array>
#include <string_view>

#include "sim/cgi_responses.h"

namespace nodequest::sim {
namespace {

constexpr const char* kUploadCgi = "/cgi-bin/upload.cgi";

std::string pathOf(const std::string& target) {
    return target.substr(0, target.find('?'));
}

// The filename query parameter with %20 read back as a space; nothing when the query has none.
std::optional<std::string> queryFileName(const std::string& target) {
    // Found only when filename is the first query parameter, and everything after it up to the end
    // is taken as the name.
    const std::size_t at = target.find("?filename=");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view query = std::string_view(target).substr(at + 10);
    std::string name;
    for (std::size_t i = 0; i < query.size(); ++i) {
        const bool space = query.substr(i, 3) == "%20";
        // Only %20 is decoded; "?filename=fw%20v2.bin" gives "fw v2.bin".
        name += space ? ' ' : query[i];
        i += space ? 2 : 0;
    }
    return name;
}

// What a careful server checks before it accepts a file.
bool acceptable(const std::string& target, const ReceivedUpload& upload) {
    // upload.cgi names its part "filename"; every other upload page expects "dummy".
    const std::string expectedPart = pathOf(target) == kUploadCgi ? "filename" : "dummy";
    const auto name = queryFileName(target);
    return upload.complete && upload.partName == expectedPart && !upload.fileName.empty() &&
           (!name || *name == upload.fileName);
}

std::string uploadAnswer(const CgiDeviceConfig& config, const std::string& target,
                         const ReceivedUpload* upload) {
    // Rejections come before the fault switches, so a bad upload gets 400 even with a fault set.
    if (upload == nullptr || !acceptable(target, *upload)) {
        return HttpAnswer("400 Bad Request", "Bad Request\r\n");
    }
    if (config.uploadFault == UploadFault::InvalidFile) {
        return HttpAnswer("200 OK", "Invalid File\r\n");
    }
    if (config.uploadFault == UploadFault::UploadCgiNoAnswer && pathOf(target) == kUploadCgi) {
        // The empty string makes the server send nothing before ending the connection.
        return {};
    }
    return HttpAnswer("200 OK", "OK\r\n");
}

}  // namespace

bool IsUploadPage(const std::string& path) {
    static constexpr std::array<std::string_view, 4> kPages{"/cgi-bin/admin/firmwareupgrade.cgi",
                                                            "/cgi-bin/admin/restore.cgi",
                                                            "/cgi-bin/restore_config.cgi", kUploadCgi};
    for (const std::string_view page : kPages) {
        if (path == page) {
            return true;
        }
    }
    return false;
}

bool FirmwareAccepted(const CgiDeviceConfig& config, const std::string& target,
                      const ReceivedUpload& upload) {
    // Restore pages never count, and any upload fault makes even a good file not count.
    return (UpgradesOnUpload(target) || pathOf(target) == kUploadCgi) && acceptable(target, upload) &&
           config.uploadFault == UploadFault::None;
}

bool IsUpgradeStartPage(const std::string& target) {
    return pathOf(target) == "/cgi-bin/doupgrade.cgi";
}

bool UpgradesOnUpload(const std::string& target) {
    return pathOf(target) == "/cgi-bin/admin/firmwareupgrade.cgi";
}

std::optional<std::string> UpgradePageAnswer(const CgiDeviceConfig& config, const std::string& target,
                                             const ReceivedUpload* upload) {
    // Upload pages match by path with the query ignored; the others below need the exact target.
    if (IsUploadPage(pathOf(target))) {
        return uploadAnswer(config, target, upload);
    }
    if (target == "/cgi-bin/admin/getplatform.cgi") {
        return HttpAnswer("200 OK", config.platform + "\r\n");
    }
    if (target == "/cgi-bin/admin/param.cgi?action=list&group=Properties") {
        return HttpAnswer("200 OK", "root.Properties.Firmware.BuildDate=" + config.buildDate +
                                        "\r\nroot.Properties.PTZ.PTZ=" + config.ptz + "\r\n");
    }
    if (target == "/cgi-bin/admin/beforeupgrade.cgi" || target == "/cgi-bin/begintoupgrade.cgi" ||
        target == "/cgi-bin/doupgrade.cgi") {
        return HttpAnswer("200 OK", "OK\r\n");
    }
    return std::nullopt;
}

}  // namespace nodequest::sim
