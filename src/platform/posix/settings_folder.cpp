#include "platform/settings_folder.h"

#include <cstdlib>

namespace nodequest {

// APPDATA first, where a Windows program keeps its settings (Wine sets it too), then the XDG rule.
std::filesystem::path SettingsFolder(const std::function<const char*(const char*)>& environment) {
    const auto nonEmpty = [&environment](const char* name) {
        const char* value = environment(name);
        return value != nullptr && *value != '\0' ? value : nullptr;
    };
    if (const char* appData = nonEmpty("APPDATA")) {
        return std::filesystem::path(appData) / "Nodequest";
    }
    if (const char* config = nonEmpty("XDG_CONFIG_HOME")) {
        return std::filesystem::path(config) / "Nodequest";
    }
    const char* home = nonEmpty("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "Nodequest";
}

std::filesystem::path UserSettingsFolder() {
    return SettingsFolder([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace nodequest
