#include "support/test_system.h"

#include <windows.h>

#include <cstdlib>

namespace nodequest::test {
namespace {

// Wine runs Windows programs on Linux sockets and processes; real Windows has no such export.
bool runningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string underWine(const char* why) {
    return runningUnderWine() ? std::string("under Wine, ") + why : std::string();
}

}  // namespace

std::string MissingAbility(Ability ability) {
    switch (ability) {
        case Ability::kFileSizeLimit:
            return "Windows has no per-process file size limit to stand in for a full disk";
        case Ability::kUnixPermissions:
            return "Windows files have no Unix permission bits";
        case Ability::kLighttpd:
            return "lighttpd and its CGI scripts are a Unix setup";
        case Ability::kRoot:
            return "the forced socket buffer size is a Linux administrator's option";
        case Ability::kInterfaceBinding:
            return underWine(
                "a UDP socket bound to an interface address is bound to the wildcard address on that "
                "interface, "
                "so its datagrams leave from the interface's first address and a foreign address is "
                "accepted");
        case Ability::kLoopbackMulticast:
            return underWine("multicast on a loopback address does not reach the simulated cameras' group");
        case Ability::kConsoleStop:
            return underWine("a console control event does not reach a program started in its own group");
        case Ability::kLinuxPeers:
            return "the independent peers (node, wsdd, chromium) are the Linux programs of the Debian setup";
        case Ability::kResetAfterSend:
            return underWine(
                "a connection the device resets after the whole file went out reads as a clean close, which "
                "an upgrade takes for a device restarting into the file");
        case Ability::kDesignFont:
            return underWine(
                "Qt draws with Wine's stand-in for the Windows interface font, which is wider, so "
                "widths laid out for the design font are measured against another one");
    }
    return {};
}

void RemoveEnvironmentValue(const std::string& name) {
    ::_putenv_s(name.c_str(), "");
}

int ProcessNumber() {
    return static_cast<int>(::GetCurrentProcessId());
}

}  // namespace nodequest::test
