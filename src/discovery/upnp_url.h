#pragma once

#include <string>
#include <string_view>

namespace nodequest {

// Resolves a reference found in a device description against its base (the description's URLBase or
// the location it came from). Absolute references stay as they are; an empty reference stays empty.
std::string ResolveUrl(std::string_view base, std::string_view reference);

}  // namespace nodequest
