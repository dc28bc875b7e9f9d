#pragma once

#include <filesystem>

namespace nodequest {

// True when this program may create files in the folder.
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace nodequest
