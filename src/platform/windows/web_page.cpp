#include "platform/web_page.h"

#include "platform/windows/wide_text.h"

#include <shellapi.h>

namespace nodequest {

// The shell hands the address to the default browser and returns; a result above 32 means it started.
// The browser is started by the shell, so it inherits none of this program's sockets (they are made
// uninheritable) or files.
bool OpenWebPage(const std::string& address) {
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", WideFromUtf8(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace nodequest
