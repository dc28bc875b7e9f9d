#include "support/test_system.h"

#include <windows.h>

#include <cstdlib>

namespace nodequest::test {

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
