#include "platform/web_page.h"

#include "platform/text_compare.h"
#include "platform/windows/wide_text.h"

#include <shellapi.h>

namespace nodequest {
namespace {

// The shell opens whatever it is given: a program or a file share path would be started, not browsed. Only
// web addresses go to it (a device's address is built from what the device itself reported).
bool isWebAddress(std::string_view address) {
    const auto startsWith = [address](std::string_view scheme) {
        return address.size() > scheme.size() && EqualsNoCase(address.substr(0, scheme.size()), scheme);
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

// The shell hands the address to the default browser and returns; a result above 32 means it started.
// This program's sockets and files are all made uninheritable, so the browser gets none of them.
bool OpenWebPage(const std::string& address) {
    if (!isWebAddress(address)) {
        return false;
    }
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", WideFromUtf8(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace nodequest
