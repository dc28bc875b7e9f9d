#include "platform/http_url.h"

#include <algorithm>
#include <cctype>

#include "platform/text_compare.h"

namespace nodequest {
namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kHostNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-";

std::optional<int> parsePort(std::string_view text) {
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    int port = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

bool hasSpaceOrControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7F;
    });
}

// Splits the authority into host and port text; false when a bracketed host is not closed.
bool splitAuthority(std::string_view authority, HttpUrl& parsed, std::string_view& portText) {
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        const std::string_view after =
            close == std::string_view::npos ? std::string_view() : authority.substr(close + 1);
        if (close == std::string_view::npos || (!after.empty() && after.front() != ':')) {
            return false;
        }
        parsed.host = std::string(authority.substr(1, close - 1));
        portText = after.empty() ? after : after.substr(1);
        return true;
    }
    const std::size_t colon = authority.find(':');
    parsed.host = std::string(authority.substr(0, colon));
    portText = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    return parsed.host.find_first_not_of(kHostNameCharacters) == std::string::npos;
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
    if (url.size() < kScheme.size() || !EqualsNoCase(url.substr(0, kScheme.size()), kScheme) ||
        hasSpaceOrControl(url)) {
        return std::nullopt;
    }
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    HttpUrl parsed;
    std::string_view portText;
    if (!splitAuthority(authority, parsed, portText) || parsed.host.empty()) {
        return std::nullopt;
    }
    if (!portText.empty()) {
        const std::optional<int> port = parsePort(portText);
        if (!port) {
            return std::nullopt;
        }
        parsed.port = *port;
    }
    parsed.path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
    if (parsed.path.front() != '/') {
        parsed.path.insert(0, "/");
    }
    return parsed;
}

}  // namespace nodequest
