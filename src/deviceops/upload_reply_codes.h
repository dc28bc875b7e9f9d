#pragma once

#include <string_view>

#include "deviceops/http_exchange.h"
#include "platform/log.h"

namespace nodequest {

// The exchange modes of the upload engine.
constexpr std::string_view kModeBeforeUpgrade = "GET_Before_Upgrade";
constexpr std::string_view kModeCheckPlatform = "GET_Device_CheckA5S";
constexpr std::string_view kModeFirmwareDate = "GET_Firmware_Version_Check";
constexpr std::string_view kModePost = "POST";

// 1 for the A5S platforms, 4 for the S2 platforms, 2 for a device that reports "Unkown type", else 0.
int PlatformCode(std::string_view reply);

// From the BuildDate and PTZ properties: 1 for firmware built on or before 30 Sep 2011, plus 16 for a
// pan/tilt/zoom device whose firmware is newer than June 2012.
int FirmwareDateCode(std::string_view reply, Log& log);

// The result of an exchange in the given mode; `peerClosed` tells how the reading ended.
ExchangeOutcome UploadModeOutcome(std::string_view mode, std::string_view reply, bool peerClosed, Log& log);

}  // namespace nodequest
