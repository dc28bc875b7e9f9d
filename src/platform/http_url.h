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
    std::string path = "/";
};

// Splits an "http://" URL (scheme in any case, user information dropped). Nullopt for another scheme, an
// empty host, a host name with other characters than letters, digits, dots and dashes, a port outside
// 1..65535, or a space or control character anywhere: those would break or add lines to the request.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);

}  // namespace nodequest
