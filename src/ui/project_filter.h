#pragma once

#include <string_view>
#include <vector>

#include "common/project_names.h"

namespace nodequest {

// The entries of the project filter box, in order, kAllProjects first.
const std::vector<std::string_view>& ProjectFilterItems();

// "UPnP Search" is offered only while the project box reads kAllProjects (in any letter case).
bool UpnpSearchVisible(std::string_view projectText);

}  // namespace nodequest
