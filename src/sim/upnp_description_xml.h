#pragma once

#include <string>

#include "sim/upnp_sim_device.h"

namespace nodequest::sim {

// The device description XML a simulated camera serves.
std::string BuildDescriptionXml(const UpnpSimDevice& device);

}  // namespace nodequest::sim
