#pragma once

#include <string_view>

namespace nodequest {

// The project filter's entry that lets every device through; the box returns to it at start-up and after
// every language change.
inline constexpr std::string_view kAllProjects = "ALL";

}  // namespace nodequest
