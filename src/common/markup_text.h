#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// The text with &, <, >, " and ' written as entities, so that text from a device or the operator can stand
// in an XML or HTML element or a quoted attribute only as text. Control characters other than tab and
// line feed become spaces: XML does not allow them, and they mean nothing on a page.
std::string EscapeMarkup(std::string_view text);

}  // namespace nodequest
