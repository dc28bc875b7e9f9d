#pragma once

#include <optional>
#include <string>

#include "sim/cgi_device_config.h"
#include "sim/cgi_multipart.h"

namespace nodequest::sim {

// Whether the target (without its query) takes a multipart file upload.
bool IsUploadPage(const std::string& path);

// True when the device takes the upload as new firmware: a firmware page, the file accepted.
bool FirmwareAccepted(const CgiDeviceConfig& config, const std::string& target, const ReceivedUpload& upload);
// True for the page that starts an upgrade with the file upload.cgi took.
bool IsUpgradeStartPage(const std::string& target);
// True for the firmware page that upgrades with the file it takes, without a start of its own.
bool UpgradesOnUpload(const std::string& target);

// The answer of an authorized upgrade page (platform, properties, announcements, uploads, start of the
// upgrade); nothing when the target is not one of them. `upload` is what arrived with the request.
std::optional<std::string> UpgradePageAnswer(const CgiDeviceConfig& config, const std::string& target,
                                             const ReceivedUpload* upload);

}  // namespace nodequest::sim
