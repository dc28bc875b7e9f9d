#include "platform/os_description.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace nodequest {

std::string OsDescription() {
    std::ifstream file("/etc/os-release");
    std::ostringstream content;
    content << file.rdbuf();
    std::string description = DistributionFromOsRelease(content.str());
    utsname system{};
    if (uname(&system) == 0) {
        if (!description.empty()) {
            description += ", ";
        }
        description += std::string(system.sysname) + " " + system.release;
        const std::string machine = system.machine;
        const bool wide = machine.find("64") != std::string::npos;
        description += wide ? ", 64-bit" : ", 32-bit";
    }
    return description;
}

}  // namespace nodequest
