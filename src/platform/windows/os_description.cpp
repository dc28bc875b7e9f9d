#include "platform/os_description.h"

#include "platform/windows/wide_text.h"

namespace nodequest {
namespace {

// An export of ntdll, or null; through void(*)(), the one function type every other one may be cast from.
template <typename Function>
Function ntdllFunction(const char* name) {
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name);
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// RtlGetVersion tells the true version; GetVersionEx answers what the program's manifest claims to
// support, 6.2 on every later Windows for a program without one.
RTL_OSVERSIONINFOW trueVersion() {
    RTL_OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    using RtlGetVersion = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    if (const auto query = ntdllFunction<RtlGetVersion>("RtlGetVersion")) {
        query(&version);
    }
    return version;
}

bool wideSystem() {
    SYSTEM_INFO system{};
    ::GetNativeSystemInfo(&system);
    switch (system.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
        case PROCESSOR_ARCHITECTURE_ARM64:
        case PROCESSOR_ARCHITECTURE_IA64:
            return true;
        default:
            return false;
    }
}

// Wine's version when the program runs under Wine, which support wants to know; "" on Windows.
std::string wineVersion() {
    using WineGetVersion = const char*(CDECL*)();
    const auto query = ntdllFunction<WineGetVersion>("wine_get_version");
    return query != nullptr ? query() : "";
}

}  // namespace

// For example "Windows 10.0 build 19045, 64-bit".
std::string OsDescription() {
    const RTL_OSVERSIONINFOW version = trueVersion();
    std::string description =
        "Windows " + std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) +
        " build " + std::to_string(version.dwBuildNumber) + (wideSystem() ? ", 64-bit" : ", 32-bit");
    if (const std::string wine = wineVersion(); !wine.empty()) {
        description += " (Wine " + wine + ")";
    }
    return description;
}

}  // namespace nodequest
