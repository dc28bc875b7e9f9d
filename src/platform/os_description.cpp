#include "platform/os_description.h"

#include <sstream>

namespace nodequest {
namespace {

std::string unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::string DistributionFromOsRelease(const std::string& osRelease) {
    std::istringstream lines(osRelease);
    std::string line, name, prettyName;
    while (std::getline(lines, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            prettyName = unquote(line.substr(12));
        } else if (line.rfind("NAME=", 0) == 0) {
            name = unquote(line.substr(5));
        }
    }
    return prettyName.empty() ? name : prettyName;
}

}  // namespace nodequest
