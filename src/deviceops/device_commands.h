#pragma once

#include <string>

#include "deviceops/device_link.h"

namespace nodequest {

// What a firmware version read gave: the text the grid shows ("unknown" and "Unauthorized" included) and,
// when it is not a version, why, in words the operator can act on.
struct FirmwareReading {
    std::string text;
    std::string reason;
};

// Worker kind 0: the firmware version, with the listinfo fallback.
FirmwareReading ReadFirmwareVersion(const DeviceLink& link);
std::string QueryFirmwareVersion(const DeviceLink& link);

// Why an exchange gave no version: no connection (refused, no route, no answer), no reply, or a reply
// that is not the device web interface's.
std::string NoVersionReason(const ExchangeResult& exchange, const std::string& port);

// Worker kinds 1 and 3: restart and factory default, each with its fallback on a busy device.
std::string RestartDevice(const DeviceLink& link);
std::string FactoryDefaultDevice(const DeviceLink& link);

}  // namespace nodequest
