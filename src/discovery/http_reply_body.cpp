#include "discovery/http_reply_body.h"

#include <strings.h>

#include <cctype>
#include <charconv>

namespace nodequest {
namespace {

// The value of a header field in the header block (names without case), or nullopt.
std::optional<std::string_view> headerValue(std::string_view header, std::string_view name) {
    std::size_t start = header.find('\n');
    while (start != std::string_view::npos && start + 1 < header.size()) {
        const std::size_t end = header.find('\n', start + 1);
        std::string_view line =
            header.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        start = end;
        if (line.size() > name.size() && line[name.size()] == ':' &&
            strncasecmp(line.data(), name.data(), name.size()) == 0) {
            line.remove_prefix(name.size() + 1);
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t\r");
            return first == std::string_view::npos ? std::string_view()
                                                   : line.substr(first, last - first + 1);
        }
    }
    return std::nullopt;
}

bool isOkStatus(std::string_view reply) {
    const std::string_view line = reply.substr(0, reply.find_first_of("\r\n"));
    return line.size() >= 12 && line.substr(0, 7) == "HTTP/1." && line.substr(8, 4) == " 200" &&
           (line.size() == 12 || line[12] == ' ');
}

std::optional<std::string> dechunk(std::string_view body) {
    std::string result;
    while (true) {
        const std::size_t lineEnd = body.find('\n');
        if (lineEnd == std::string_view::npos) {
            return std::nullopt;
        }
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(body.data(), body.data() + lineEnd, size, 16);
        if (error != std::errc() || end == body.data()) {
            return std::nullopt;
        }
        body.remove_prefix(lineEnd + 1);
        if (size == 0) {
            return result;
        }
        if (size > body.size()) {
            return std::nullopt;
        }
        result.append(body.substr(0, size));
        body.remove_prefix(size);
        body.remove_prefix(body.substr(0, 2) == "\r\n" ? 2 : body.substr(0, 1) == "\n" ? 1 : 0);
    }
}

}  // namespace

std::optional<std::string> BodyOfHttpReply(std::string_view reply) {
    if (!isOkStatus(reply)) {
        return std::nullopt;
    }
    std::size_t headerEnd = reply.find("\r\n\r\n");
    std::size_t bodyStart = headerEnd + 4;
    if (headerEnd == std::string_view::npos) {
        headerEnd = reply.find("\n\n");
        bodyStart = headerEnd + 2;
    }
    if (headerEnd == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view header = reply.substr(0, headerEnd);
    const std::string_view body = reply.substr(bodyStart);
    const auto encoding = headerValue(header, "Transfer-Encoding");
    if (encoding && encoding->size() == 7 && strncasecmp(encoding->data(), "chunked", 7) == 0) {
        return dechunk(body);
    }
    if (const auto length = headerValue(header, "Content-Length")) {
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), size);
        if (error != std::errc() || end != length->data() + length->size() || size > body.size()) {
            return std::nullopt;
        }
        return std::string(body.substr(0, size));
    }
    return std::string(body);
}

}  // namespace nodequest
