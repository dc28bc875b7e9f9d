#include "discovery/upnp_url.h"

#include <cctype>

#include "common/text_compare.h"

namespace nodequest {
namespace {

// Length of a leading "scheme:" (letters, digits, "+", "-", "." after a letter), or 0 when there is none.
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) {
        return 0;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ':') {
            return i + 1;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}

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

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (url.size() < kScheme.size() || !EqualsNoCase(url.substr(0, kScheme.size()), kScheme)) {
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
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        parsed.host = std::string(authority.substr(1, close - 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') {
            return std::nullopt;
        }
        portText = after.empty() ? after : after.substr(1);
    } else {
        const std::size_t colon = authority.find(':');
        parsed.host = std::string(authority.substr(0, colon));
        portText = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
    }
    if (parsed.host.empty()) {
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

std::string ResolveUrl(std::string_view base, std::string_view reference) {
    if (reference.empty() || schemeLength(reference) > 0) {
        return std::string(reference);
    }
    const std::size_t scheme = schemeLength(base);
    if (scheme == 0 || base.substr(scheme, 2) != "//") {
        return std::string(reference);
    }
    if (reference.substr(0, 2) == "//") {
        return std::string(base.substr(0, scheme)) + std::string(reference);
    }
    const std::size_t authorityEnd = base.find_first_of("/?#", scheme + 2);
    const std::string_view origin = base.substr(0, authorityEnd);
    if (reference.front() == '/') {
        return std::string(origin) + std::string(reference);
    }
    if (authorityEnd == std::string_view::npos) {
        return std::string(origin) + "/" + std::string(reference);
    }
    const std::string_view path =
        base.substr(authorityEnd, base.find_first_of("?#", authorityEnd) - authorityEnd);
    const std::size_t lastSlash = path.rfind('/');
    const std::string_view directory =
        lastSlash == std::string_view::npos ? "/" : path.substr(0, lastSlash + 1);
    return std::string(origin) + std::string(directory) + std::string(reference);
}

}  // namespace nodequest
