#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/message_catalogue.h"
#include "deviceops/upload_worker.h"

namespace nodequest {

// Catalogue entries of the upgrade and configuration upload commands.
namespace upload_text {
constexpr CatalogueEntry kTooOldMessage{CatalogueTable::Message, 12};
constexpr CatalogueEntry kFileError{CatalogueTable::Message, 13};
constexpr CatalogueEntry kRebootNotice{CatalogueTable::Message, 14};
constexpr CatalogueEntry kInvalidFile{CatalogueTable::Message, 16};
constexpr CatalogueEntry kConfigFileNameRule{CatalogueTable::Message, 47};
constexpr CatalogueEntry kCamerasSelected{CatalogueTable::ItemString, 31};
constexpr CatalogueEntry kAboutToUpgrade{CatalogueTable::ItemString, 32};
constexpr CatalogueEntry kVerifying{CatalogueTable::ItemString, 33};
constexpr CatalogueEntry kUploading{CatalogueTable::ItemString, 34};
constexpr CatalogueEntry kLoginFailed{CatalogueTable::ItemString, 35};
constexpr CatalogueEntry kNoFileSelected{CatalogueTable::ItemString, 36};
constexpr CatalogueEntry kUploadFinished{CatalogueTable::ItemString, 37};
constexpr CatalogueEntry kUploadFailed{CatalogueTable::ItemString, 38};
constexpr CatalogueEntry kAvailable{CatalogueTable::ItemString, 51};
// The dialog's texts in upgrade and in configuration mode, and its list titles.
constexpr CatalogueEntry kSoftwareUpgrade{CatalogueTable::ItemString, 23};
constexpr CatalogueEntry kUpgradeButton{CatalogueTable::ItemString, 24};
constexpr CatalogueEntry kUploadBinary{CatalogueTable::ItemString, 25};
constexpr CatalogueEntry kClickUpgrade{CatalogueTable::ItemString, 26};
constexpr CatalogueEntry kConfigUpload{CatalogueTable::ItemString, 27};
constexpr CatalogueEntry kUploadButton{CatalogueTable::ItemString, 28};
constexpr CatalogueEntry kUploadConfig{CatalogueTable::ItemString, 29};
constexpr CatalogueEntry kClickUpload{CatalogueTable::ItemString, 30};
constexpr CatalogueEntry kIpAddressTitle{CatalogueTable::ItemString, 62};
constexpr CatalogueEntry kUpdateStatusTitle{CatalogueTable::ItemString, 63};
}  // namespace upload_text

// The status a device shows among several when its firmware cannot take a module, switch or main file.
constexpr std::string_view kTooOldStatus = "FW is too old.";

// "3 Cameras selected." and the question asked before several devices are upgraded.
std::string CamerasSelectedText(std::size_t count, const CatalogueLookup& texts);
std::string SeveralDevicesQuestion(std::size_t count, const CatalogueLookup& texts);

// A configuration file must carry "config_file" in its name.
bool IsConfigFileName(std::string_view fileName);

// Why a chosen file cannot be uploaded, or "" when it can: "File Error." for a name that cannot travel
// in a request, followed by the naming rule for a configuration file without "config_file" in its name.
std::string FileNameRefusal(std::string_view fileName, UploadKind kind, const CatalogueLookup& texts);

// Whether the name can travel in a request line and a part header unchanged: no control characters, no
// double quote (a space is escaped in the request line).
bool IsSendableFileName(std::string_view fileName);

// The file name alone, without the folders of the path.
std::string FileNameOf(std::string_view path);

}  // namespace nodequest
