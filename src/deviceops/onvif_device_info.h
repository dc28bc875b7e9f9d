#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deviceops/onvif_replies.h"
#include "deviceops/onvif_session.h"

namespace nodequest {

// What one run learns of an ONVIF device: its clock offset (when the device told its time) and its
// information, or why the information is missing.
struct OnvifDeviceReport {
    std::optional<std::int64_t> clockOffsetSeconds;
    std::optional<DeviceInformation> information;
    std::string error;
    bool refused = false;  // the credentials were refused: the run must not try them on this device again
};

// Reads the clock, then GetDeviceInformation signed with the device's time: one signed attempt.
OnvifDeviceReport ReadOnvifDeviceInformation(OnvifSession& session);

// The same for each device service address, seven devices at a time as every device command; the
// reports in the order of the addresses.
std::vector<OnvifDeviceReport> ReadOnvifDevicesInformation(const std::vector<std::string>& serviceUrls,
                                                           const OnvifSignIn& signIn, Log& log,
                                                           const OnvifSessionOptions& options = {});

}  // namespace nodequest
