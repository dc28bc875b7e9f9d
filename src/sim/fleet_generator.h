#pragma once

#include <string>

#include "sim/fleet.h"

namespace nodequest::sim {

// A fleet of `count` devices with consecutive IPs from `firstIp` (netmask 255.255.255.0), unique MACs
// and names, ports 80 and 8080 in turn, answering from consecutive addresses from `firstAddress`
// (empty: from their own IPs). The MACs start at `macSeed` so two generated fleets do not collide.
Fleet GenerateFleet(int count, const std::string& firstIp, const std::string& firstAddress = "",
                    int macSeed = 0);

// The dotted address `offset` addresses on from `first` (which must be one).
std::string OffsetAddress(const std::string& first, int offset);

// Appends the other fleet's devices.
void MergeFleet(Fleet& fleet, const Fleet& other);

}  // namespace nodequest::sim
