#pragma once

#include <optional>
#include <string_view>

#include "discovery/upnp_entry.h"

namespace nodequest {

// The texts of the root device of a UPnP device description, fetched from `location`. Relative URLs are
// resolved against the description's URLBase, or against the location when it has none. Nullopt when the
// text is not a well-formed description with a root device.
std::optional<UpnpEntry> ParseDeviceDescription(std::string_view xml, std::string_view location);

// The children and services texts for the given counts.
std::string ChildrenText(std::size_t count);
std::string ServicesText(std::size_t count);

}  // namespace nodequest
