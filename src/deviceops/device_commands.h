#pragma once

#include <string>

#include "deviceops/device_link.h"

namespace nodequest {

// Worker kind 0: the firmware version, with the listinfo fallback.
std::string QueryFirmwareVersion(const DeviceLink& link);

// Worker kinds 1 and 3: restart and factory default, each with its fallback on a busy device.
std::string RestartDevice(const DeviceLink& link);
std::string FactoryDefaultDevice(const DeviceLink& link);

}  // namespace nodequest
