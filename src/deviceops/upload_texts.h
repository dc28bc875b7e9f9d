#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/message_catalogue.h"
#include "deviceops/upload_worker.h"

namespace nodequest {

// Catalogue entries of the upgrade and configuration upload commands.
namespace upload_text {
constexpr CatalogueEntry kTooOldMessage{CatalogueTable::Message, message_key::kFirmwareTooOld};
constexpr CatalogueEntry kFileError{CatalogueTable::Message, message_key::kFileError};
constexpr CatalogueEntry kRebootNotice{CatalogueTable::Message, message_key::kUpgradeRebootNotice};
constexpr CatalogueEntry kInvalidFile{CatalogueTable::Message, message_key::kInvalidFile};
constexpr CatalogueEntry kConfigFileNameRule{CatalogueTable::Message, message_key::kConfigFileNameRule};
constexpr CatalogueEntry kCamerasSelected{CatalogueTable::ItemString, item_key::kCamerasSelected};
constexpr CatalogueEntry kAboutToUpgrade{CatalogueTable::ItemString, item_key::kAboutToUpgrade};
constexpr CatalogueEntry kVerifying{CatalogueTable::ItemString, item_key::kVerifying};
constexpr CatalogueEntry kUploading{CatalogueTable::ItemString, item_key::kUploading};
constexpr CatalogueEntry kLoginFailed{CatalogueTable::ItemString, item_key::kLoginFailed};
constexpr CatalogueEntry kNoFileSelected{CatalogueTable::ItemString, item_key::kNoFileSelected};
constexpr CatalogueEntry kUploadFinished{CatalogueTable::ItemString, item_key::kUploadFinished};
constexpr CatalogueEntry kUploadFailed{CatalogueTable::ItemString, item_key::kUploadFailed};
constexpr CatalogueEntry kAvailable{CatalogueTable::ItemString, item_key::kAvailable};
// The dialog's texts in upgrade and in configuration mode, and its list titles.
constexpr CatalogueEntry kSoftwareUpgrade{CatalogueTable::ItemString, item_key::kSoftwareUpgrade};
constexpr CatalogueEntry kUpgradeButton{CatalogueTable::ItemString, item_key::kUpgrade};
constexpr CatalogueEntry kUploadBinary{CatalogueTable::ItemString, item_key::kUploadBinaryFile};
constexpr CatalogueEntry kClickUpgrade{CatalogueTable::ItemString, item_key::kClickUpgrade};
constexpr CatalogueEntry kConfigUpload{CatalogueTable::ItemString, item_key::kConfigUpload};
constexpr CatalogueEntry kUploadButton{CatalogueTable::ItemString, item_key::kUpload};
constexpr CatalogueEntry kUploadConfig{CatalogueTable::ItemString, item_key::kUploadConfigFile};
constexpr CatalogueEntry kClickUpload{CatalogueTable::ItemString, item_key::kClickUpload};
constexpr CatalogueEntry kIpAddressTitle{CatalogueTable::ItemString, item_key::kIpAddress};
constexpr CatalogueEntry kUpdateStatusTitle{CatalogueTable::ItemString, item_key::kUpdateStatus};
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
