#pragma once

#include <vector>

#include "discovery/upnp_entry.h"

namespace nodequest {

// Finds the root devices that answer a UPnP search and reads their texts. A search blocks for a bounded
// time and never fails loudly: what cannot be read is left out.
class UpnpDeviceFinder {
  public:
    virtual ~UpnpDeviceFinder() = default;
    virtual std::vector<UpnpEntry> findRootDevices() = 0;
};

}  // namespace nodequest
