#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sim/onvif_sim_camera.h"

namespace nodequest::sim {

// One entry of the fleet file's "onvif" array (see fleet.h); false with the reason when it has no
// usable "address" or a field of the wrong kind.
bool ReadOnvifCamera(const nlohmann::json& json, OnvifSimCamera& camera, std::string& error);

// `count` cameras of several makers on consecutive addresses from `firstAddress`, with unique endpoints,
// MACs and serials from `seed`. They vary as real sites do: most declare both ONVIF types, every fifth
// only tds:Device, the next only dn:NetworkVideoTransmitter, the next advertises 127.0.0.1 before nothing
// else, and the next leaves its XAddrs out.
std::vector<OnvifSimCamera> GenerateOnvifCameras(int count, const std::string& firstAddress, int seed = 0);

}  // namespace nodequest::sim
