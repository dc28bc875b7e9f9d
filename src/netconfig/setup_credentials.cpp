#include "netconfig/setup_credentials.h"

#include <vector>

namespace nodequest {
namespace {

constexpr std::size_t kNoteCopySize = 128;

std::vector<std::string_view> nonEmptyTokens(std::string_view text, char separator) {
    std::vector<std::string_view> tokens;
    while (!text.empty()) {
        const std::size_t end = text.find(separator);
        const std::string_view token = text.substr(0, end);
        if (!token.empty()) {
            tokens.push_back(token);
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return tokens;
}

}  // namespace

NetworkType NetworkTypeFromNote(std::string_view note) {
    if (note.find("dhcp;") != std::string_view::npos || note.find("DHCP;") != std::string_view::npos) {
        return NetworkType::kDhcp;
    }
    return note.find("static;") != std::string_view::npos ? NetworkType::kStatic : NetworkType::kNone;
}

const char* NetworkTypeText(NetworkType type) {
    switch (type) {
        case NetworkType::kDhcp:
            return "dhcp";
        case NetworkType::kStatic:
            return "static";
        case NetworkType::kDavid:
            return "david";
        default:
            return "";
    }
}

std::string NonceFromNote(std::string_view note) {
    const auto tokens = nonEmptyTokens(note.substr(0, kNoteCopySize - 1), ';');
    return tokens.size() >= 3 ? std::string(tokens[2]) : std::string();
}

bool NonceInForce(std::string_view nonce) {
    return !nonce.empty() && nonce != "none";
}

CredentialText BuildCredentialText(std::string_view id, std::string_view password, std::string_view note) {
    const std::string nonce = NonceFromNote(note);
    CredentialText credential;
    credential.text = std::string(id) + ":" + std::string(password);
    if (NonceInForce(nonce)) {
        credential.text += ":" + nonce;
        credential.nonceUsed = true;
    }
    return credential;
}

}  // namespace nodequest
