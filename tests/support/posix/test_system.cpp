#include "support/test_system.h"

#include <unistd.h>

namespace nodequest::test {

std::string MissingAbility(Ability ability) {
    if (ability == Ability::kRoot && ::geteuid() != 0) {
        return "needs root";
    }
    return {};
}

void RemoveEnvironmentValue(const std::string& name) {
    ::unsetenv(name.c_str());
}

int ProcessNumber() {
    return static_cast<int>(::getpid());
}

}  // namespace nodequest::test
