#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// The text without the blanks (spaces, tabs, line ends) around it.
std::string TrimBlanks(std::string_view text);

}  // namespace nodequest
