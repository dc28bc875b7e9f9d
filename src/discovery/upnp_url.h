#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// The parts of an http URL: host (without brackets), port (80 when absent) and path with query ("/"
// when absent).
struct HttpUrl {
    std::string host;
    int port = 80;
    std::string path;
};

// Splits an "http://" URL; nullopt for another scheme, an empty host or a port outside 1..65535.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

// Resolves a reference found in a device description against its base (the description's URLBase or
// the location it came from). Absolute references stay as they are; an empty reference stays empty.
std::string ResolveUrl(std::string_view base, std::string_view reference);

}  // namespace nodequest
