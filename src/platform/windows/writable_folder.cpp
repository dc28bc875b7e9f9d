#include "platform/writable_folder.h"

#include <windows.h>

namespace nodequest {

// Windows' access check reads only the read-only attribute, which folders ignore, so it calls a protected
// folder such as Program Files writable. Creating a file there tells the truth: the system makes one with
// a name no other file has, and it goes again at once.
bool IsWritableFolder(const std::filesystem::path& folder) {
    wchar_t probe[MAX_PATH] = {};
    if (::GetTempFileNameW(folder.c_str(), L"nq", 0, probe) == 0) {
        return false;
    }
    ::DeleteFileW(probe);
    return true;
}

}  // namespace nodequest
