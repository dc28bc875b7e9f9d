#pragma once

#include <string_view>
#include <vector>

namespace nodequest {

// The entries of the project filter box, in order; "ALL" lets every device through.
const std::vector<std::string_view>& ProjectFilterItems();

// "UPnP Search" is offered only while the project box reads "ALL" (in any letter case).
bool UpnpSearchVisible(std::string_view projectText);

}  // namespace nodequest
