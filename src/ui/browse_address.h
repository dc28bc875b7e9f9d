#pragma once

#include <string>

#include "discovery/device_record.h"

namespace nodequest {

// The web page of a device: "http://<ip>:<port>" with the record's port read as a decimal number, 80
// when it is not one.
std::string BrowseAddress(const tComUnitInfo& record);

}  // namespace nodequest
