#pragma once

#include <locale>
#include <string>

namespace nodequest {

// The text in lower case by the character rules of the locale. Where the C++ library's locales know no
// letters beyond ASCII (MinGW on Windows), the system's own case mapping stands in for them.
std::wstring LowerCase(std::wstring text, const std::locale& locale);

}  // namespace nodequest
