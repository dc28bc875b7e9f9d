#pragma once

// The keys of the message catalogue that code looks texts up by, named after their English texts. The
// values are the keys of the language files' [Message] and [ItemString] sections and never change: every
// language file is keyed by them.
namespace nodequest {

namespace item_key {
constexpr int kNotice = 0;
constexpr int kWarning = 1;
constexpr int kError = 4;
constexpr int kProgramName = 5;
constexpr int kSearching = 7;
constexpr int kModel = 8;
constexpr int kProject = 9;
constexpr int kName = 10;
constexpr int kPort = 11;
constexpr int kNetmask = 12;
constexpr int kMac = 13;
constexpr int kFirmware = 14;
constexpr int kNoDeviceFound = 15;
constexpr int kDevicesFound = 16;
constexpr int kCustomized = 17;
constexpr int kInsertIdPw = 20;
constexpr int kGetFwVersion = 21;
constexpr int kGettingVersion = 22;
constexpr int kSoftwareUpgrade = 23;
constexpr int kUpgrade = 24;
constexpr int kUploadBinaryFile = 25;
constexpr int kClickUpgrade = 26;
constexpr int kConfigUpload = 27;
constexpr int kUpload = 28;
constexpr int kUploadConfigFile = 29;
constexpr int kClickUpload = 30;
constexpr int kCamerasSelected = 31;
constexpr int kAboutToUpgrade = 32;
constexpr int kVerifying = 33;
constexpr int kUploading = 34;
constexpr int kLoginFailed = 35;
constexpr int kNoFileSelected = 36;
constexpr int kUploadFinished = 37;
constexpr int kUploadFailed = 38;
constexpr int kCommandError = 40;
constexpr int kAllocated = 41;
constexpr int kAllocationFailed = 42;
constexpr int kNumber = 43;  // "No.", the title of the plan's row numbers
constexpr int kGateway = 44;
constexpr int kDns = 45;
constexpr int kStaticAllocation = 46;
constexpr int kDhcpAllocationStatus = 47;
constexpr int kSendApiCmd = 48;
constexpr int kSendingCmd = 49;
constexpr int kIp = 50;
constexpr int kAvailable = 51;
constexpr int kBatchNetworkSetup = 52;
constexpr int kNetworkSetup = 53;
constexpr int kOk = 54;
constexpr int kInvalid = 55;
constexpr int kShort = 56;
constexpr int kMiddle = 57;
constexpr int kLong = 58;
constexpr int kIpAddress = 62;
constexpr int kUpdateStatus = 63;
constexpr int kAllNetCard = 64;
}  // namespace item_key

namespace message_key {
constexpr int kCredentialsError = 0;
constexpr int kIdRequired = 1;
constexpr int kSearchingUpnp = 11;
constexpr int kFirmwareTooOld = 12;
constexpr int kFileError = 13;
constexpr int kUpgradeRebootNotice = 14;
constexpr int kInvalidFile = 16;
constexpr int kDhcpExplained = 17;
constexpr int kOkToContinue = 18;
constexpr int kBlanksToFill = 19;
constexpr int kAddressConflicts = 20;  // "Has IP address conflict, please check."
constexpr int kAddressConflict = 21;   // "IP address conflict", a caption
constexpr int kFactoryDefaultWait = 22;
constexpr int kCommandEmpty = 23;
constexpr int kOneMarkOnly = 24;
constexpr int kNumberMissing = 25;
constexpr int kNumberTooSmall = 26;
constexpr int kCheckCredentials = 27;
constexpr int kControlPackageError = 28;
constexpr int kCheckSettings = 29;
constexpr int kControlPackageSent = 30;
constexpr int kSearchAgainLater = 31;
constexpr int kControlPackageNotSent = 32;
constexpr int kNoNetworkType = 33;
constexpr int kRestartWarning = 34;
constexpr int kFactoryDefaultWarning = 35;
constexpr int kInvalidNetmask = 36;
constexpr int kInvalidGateway = 37;
constexpr int kInvalidDns = 38;
constexpr int kReceiveBufferFull = 39;
constexpr int kAdaptersUpdated = 40;
constexpr int kUnreasonableGateway = 41;
constexpr int kExportFinished = 42;
constexpr int kExportFailed = 43;
constexpr int kSendFailed = 44;
constexpr int kProbableCauses = 45;
constexpr int kNoWebBrowser = 46;
constexpr int kConfigFileNameRule = 47;
}  // namespace message_key

}  // namespace nodequest
