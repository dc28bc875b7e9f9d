#pragma once

#include <filesystem>

namespace nodequest::screenshots {

// A mixed site on loopback: six of the family's devices with web servers that restart into new firmware,
// and six ONVIF cameras of other makers. Saves the grid after a local search with "ONVIF" and "Get FW
// Ver." (main_window_onvif_en), an ONVIF camera's detail (onvif_detail_en) and a firmware rollout with the
// version check after reboot (software_upgrade_rollout_en); then, with every camera's clock set, picture
// taken and password replaced, the grid with its pictures (main_window_snapshots_en) and the handover
// report of the site (camera-site-report.html).
bool SaveMixedSite(const std::filesystem::path& folder, const std::filesystem::path& settings);

}  // namespace nodequest::screenshots
