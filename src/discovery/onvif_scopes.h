#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nodequest {

// The text of a percent-encoded URI part; a "%" not followed by two hex digits stays as written.
std::string PercentDecoded(std::string_view text);

// The decoded value of the first ONVIF scope of that kind: "name" finds "Lobby Cam" in
// "onvif://www.onvif.org/name/Lobby%20Cam"; "" when there is none. Kinds: name, hardware, location, type, …
std::string OnvifScopeValue(const std::vector<std::string>& scopes, std::string_view kind);

}  // namespace nodequest
