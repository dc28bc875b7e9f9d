#include "platform/http_reply.h"

#include <cctype>
#include <charconv>

#include "platform/text_compare.h"

namespace nodequest {
namespace {

// The status code of an "HTTP/1.x NNN" line, followed by its end or a space; nullopt otherwise.
std::optional<int> statusOf(std::string_view reply) {
    const std::string_view line = reply.substr(0, reply.find_first_of("\r\n"));
    if (line.size() < 12 || line.substr(0, 7) != "HTTP/1." || line[8] != ' ' ||
        (line.size() > 12 && line[12] != ' ')) {
        return std::nullopt;
    }
    int status = 0;
    for (const char c : line.substr(9, 3)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        status = status * 10 + (c - '0');
    }
    return status;
}

// Joins the chunks; false when a chunk is broken or the last one is missing.
bool dechunk(std::string_view body, std::string& joined) {
    while (true) {
        const std::size_t lineEnd = body.find('\n');
        if (lineEnd == std::string_view::npos) {
            return false;
        }
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(body.data(), body.data() + lineEnd, size, 16);
        if (error != std::errc() || end == body.data()) {
            return false;
        }
        body.remove_prefix(lineEnd + 1);
        if (size == 0) {
            return true;
        }
        if (size > body.size()) {
            joined.append(body);
            return false;
        }
        joined.append(body.substr(0, size));
        body.remove_prefix(size);
        body.remove_prefix(body.substr(0, 2) == "\r\n" ? 2 : body.substr(0, 1) == "\n" ? 1 : 0);
    }
}

}  // namespace

std::optional<std::string_view> HttpHeaderValue(std::string_view header, std::string_view name) {
    std::size_t start = header.find('\n');
    while (start != std::string_view::npos && start + 1 < header.size()) {
        const std::size_t end = header.find('\n', start + 1);
        std::string_view line =
            header.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        start = end;
        if (line.size() > name.size() && line[name.size()] == ':' &&
            EqualsNoCase(line.substr(0, name.size()), name)) {
            line.remove_prefix(name.size() + 1);
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t\r");
            return first == std::string_view::npos ? std::string_view()
                                                   : line.substr(first, last - first + 1);
        }
    }
    return std::nullopt;
}

std::optional<HttpReply> DecodeHttpReply(std::string_view reply) {
    const std::optional<int> status = statusOf(reply);
    std::size_t headerEnd = reply.find("\r\n\r\n");
    std::size_t bodyStart = headerEnd + 4;
    if (headerEnd == std::string_view::npos) {
        headerEnd = reply.find("\n\n");
        bodyStart = headerEnd + 2;
    }
    if (!status || headerEnd == std::string_view::npos) {
        return std::nullopt;
    }
    HttpReply decoded;
    decoded.status = *status;
    decoded.header = reply.substr(0, headerEnd);
    const std::string_view body = reply.substr(bodyStart);
    const auto encoding = HttpHeaderValue(decoded.header, "Transfer-Encoding");
    if (encoding && EqualsNoCase(*encoding, "chunked")) {
        decoded.complete = dechunk(body, decoded.body);
        return decoded;
    }
    if (const auto length = HttpHeaderValue(decoded.header, "Content-Length")) {
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), size);
        decoded.complete =
            error == std::errc() && end == length->data() + length->size() && size <= body.size();
        decoded.body = body.substr(0, decoded.complete ? size : body.size());
        return decoded;
    }
    decoded.body = body;
    return decoded;
}

}  // namespace nodequest
