#include "discovery/onvif_scopes.h"

namespace nodequest {
namespace {

constexpr std::string_view kOnvifScopePrefix = "onvif://www.onvif.org/";

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size()) {
            const int high = hexValue(text[index + 1]);
            const int low = hexValue(text[index + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                index += 2;
                continue;
            }
        }
        decoded += text[index];
    }
    return decoded;
}

std::string OnvifScopeValue(const std::vector<std::string>& scopes, std::string_view kind) {
    for (const std::string& scope : scopes) {
        const std::string_view text(scope);
        if (!text.starts_with(kOnvifScopePrefix)) {
            continue;
        }
        const std::string_view rest = text.substr(kOnvifScopePrefix.size());
        if (rest.size() > kind.size() && rest.starts_with(kind) && rest[kind.size()] == '/') {
            return PercentDecoded(rest.substr(kind.size() + 1));
        }
    }
    return "";
}

}  // namespace nodequest
