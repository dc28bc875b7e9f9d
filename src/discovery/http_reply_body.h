#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// The body of a complete HTTP/1.x "200" reply read until the connection closed: chunked, sized by
// Content-Length, or everything after the header. Nullopt for another status, a missing header end,
// a body shorter than announced or a broken chunk.
std::optional<std::string> BodyOfHttpReply(std::string_view reply);

}  // namespace nodequest
