#pragma once

#include <string_view>
#include <vector>

namespace nodequest {

// The project filter's entry that lets every device through; the box returns to it at start-up and after
// every language change.
inline constexpr std::string_view kAllProjects = "ALL";

// The entries of the project filter box, in order, kAllProjects first.
const std::vector<std::string_view>& ProjectFilterItems();

// "UPnP Search" is offered only while the project box reads kAllProjects (in any letter case).
bool UpnpSearchVisible(std::string_view projectText);

}  // namespace nodequest
