#include "platform/settings_folder.h"

#include <cstdlib>

namespace nodequest {

std::filesystem::path UserSettingsFolder() {
    return SettingsFolder([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace nodequest
