#pragma once

#include <string_view>

namespace nodequest {

// A cell or result text as the grid, the export and the command line show it: without the line break a
// device's reply may leave at its end ("V2.1.7\r"). The grid keeps the text as it came, so the rules that
// compare results still see what the device sent.
std::string_view ShownText(std::string_view text);

}  // namespace nodequest
