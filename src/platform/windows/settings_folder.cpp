#include "platform/settings_folder.h"

#include "platform/windows/wide_text.h"

// initguid.h first: the folder identifier is then defined here, instead of in a library of identifiers.
#include <initguid.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>

namespace nodequest {

// The roaming application data folder (%APPDATA%) as the shell names it, which keeps every character of
// a user name that the ANSI code page of getenv would lose; the environment rule when the shell does not
// answer.
std::filesystem::path UserSettingsFolder() {
    wchar_t* folder = nullptr;
    std::filesystem::path result;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK) {
        result = std::filesystem::path(folder) / L"Nodequest";
    } else {
        result = SettingsFolder([](const char* name) -> const char* { return std::getenv(name); });
    }
    ::CoTaskMemFree(folder);
    return result;
}

}  // namespace nodequest
