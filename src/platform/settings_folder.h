#pragma once

#include <filesystem>
#include <functional>

namespace nodequest {

// The folder the settings file lives in, chosen from the environment values `environment` looks up
// (null for a value that is not set): here $APPDATA/Nodequest, else $XDG_CONFIG_HOME/Nodequest, else
// $HOME/.config/Nodequest; on Windows %APPDATA%\Nodequest.
std::filesystem::path SettingsFolder(const std::function<const char*(const char*)>& environment);

// The settings folder of the user running the program.
std::filesystem::path UserSettingsFolder();

}  // namespace nodequest
