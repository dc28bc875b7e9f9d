#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// An HTTP/1.x reply read until the connection ended, taken apart.
struct HttpReply {
    int status = 0;
    std::string_view header;  // the status line and header fields, without the blank line
    std::string body;         // chunks joined, cut at Content-Length, or everything after the header
    // False when the body is shorter than announced, its length is not a number or a chunk is broken:
    // `body` then holds what arrived of it.
    bool complete = true;
};

// Nullopt when the text does not start with an "HTTP/1.x NNN" status line or has no header end
// (a blank line, CR LF or bare LF). The header view points into `reply`.
std::optional<HttpReply> DecodeHttpReply(std::string_view reply);

// The value of a header field in the header block (names without case), or nullopt.
std::optional<std::string_view> HttpHeaderValue(std::string_view header, std::string_view name);

}  // namespace nodequest
