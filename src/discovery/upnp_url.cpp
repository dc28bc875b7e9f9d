/*
 * Resolves a relative reference from a device description against a base with an authority. The
 * result is formed by joining strings: scheme plus network-path reference, origin plus absolute
 * path, or origin plus the base's directory plus the reference.
 */
#include "discovery/upnp_url.h"

#include <cctype>

#include "platform/text_compare.h"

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

}  // namespace

std::string ResolveUrl(std::string_view base, std::string_view reference) {
    if (reference.empty() || schemeLength(reference) > 0) {
        return std::string(reference);
    }
    const std::size_t scheme = schemeLength(base);
    // A base without "//" after its scheme gives no authority to resolve against, so the reference
    // is returned unchanged.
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
