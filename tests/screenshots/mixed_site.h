#pragma once

#include <filesystem>

namespace nodequest::screenshots {

// A mixed site on loopback: six of the family's devices with web servers that restart into new firmware,
// and six ONVIF cameras of other makers. Saves the grid after a local search with "ONVIF" and "Get FW
// Ver." (main_window_onvif_en), an ONVIF camera's detail (onvif_detail_en) and a firmware rollout with the
// version check after reboot (software_upgrade_rollout_en).
bool SaveMixedSite(const std::filesystem::path& folder, const std::filesystem::path& settings);

}  // namespace nodequest::screenshots
