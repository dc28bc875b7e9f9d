#pragma once

#include <string>

namespace nodequest {

// A one-line description of the operating system: distribution, kernel and word size,
// for example "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64, 64-bit".
std::string OsDescription();

// The distribution's name from an os-release text (PRETTY_NAME, else NAME), "" when neither is given.
std::string DistributionFromOsRelease(const std::string& osRelease);

}  // namespace nodequest
