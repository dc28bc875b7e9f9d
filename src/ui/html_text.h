#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// The text with &, <, >, " and ' written as entities, so that text from a device can stand in an HTML
// element or a quoted attribute only as text. Control characters other than tab and line feed become
// spaces.
std::string EscapeHtml(std::string_view text);

}  // namespace nodequest
