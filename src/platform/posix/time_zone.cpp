#include "platform/time_zone.h"

#include <cstdlib>

#include "platform/regular_file.h"
#include "platform/time_zone_rules.h"

namespace nodequest {
namespace {

constexpr const char* kUtc = "UTC0";

std::string zoneFileRule(const std::string& path) {
    std::string bytes;
    std::string error;
    return ReadRegularFile(path, bytes, error) ? TzifFooterRule(bytes) : std::string();
}

}  // namespace

std::string ThisComputerTimeZone() {
    // TZ wins over /etc/localtime, as for the C library: a rule as it stands, else a zone file's name.
    const char* given = std::getenv("TZ");
    if (given == nullptr || *given == '\0') {
        const std::string rule = zoneFileRule("/etc/localtime");
        return rule.empty() ? kUtc : rule;
    }
    std::string text = given;
    if (IsPosixTimeZoneRule(text)) {
        return text;
    }
    if (text.front() == ':') {
        text.erase(0, 1);
    }
    const std::string rule =
        zoneFileRule(!text.empty() && text.front() == '/' ? text : "/usr/share/zoneinfo/" + text);
    return rule.empty() ? kUtc : rule;
}

}  // namespace nodequest
