#include "sim/cgi_auth.h"

#include "common/base64.h"
#include "common/md5.h"
#include "platform/text_compare.h"

namespace nodequest::sim {
namespace {

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string valueOf(const std::map<std::string, std::string>& parameters, const std::string& key) {
    const auto found = parameters.find(key);
    return found == parameters.end() ? std::string() : found->second;
}

}  // namespace

std::string HeaderValue(std::string_view request, std::string_view name) {
    for (std::size_t start = request.find("\r\n"); start != std::string_view::npos;) {
        start += 2;
        const std::size_t end = request.find("\r\n", start);
        const std::string_view line = request.substr(start, end - start);
        if (line.empty()) {
            break;
        }
        const std::size_t colon = line.find(':');
        if (colon == name.size() && FindNoCase(line, name) == 0) {
            return std::string(trim(line.substr(colon + 1)));
        }
        start = end;
    }
    return {};
}

std::map<std::string, std::string> ParseDigestParameters(std::string_view value) {
    std::map<std::string, std::string> parameters;
    while (!value.empty()) {
        const std::size_t equals = value.find('=');
        if (equals == std::string_view::npos) {
            break;
        }
        const std::string key(trim(value.substr(0, equals)));
        value.remove_prefix(equals + 1);
        std::string item;
        if (!value.empty() && value.front() == '"') {
            const std::size_t close = value.find('"', 1);
            item = std::string(value.substr(1, close - 1));
            value = close == std::string_view::npos ? std::string_view{} : value.substr(close + 1);
        } else {
            item = std::string(trim(value.substr(0, value.find(','))));
            value = value.find(',') == std::string_view::npos ? std::string_view{}
                                                              : value.substr(value.find(','));
        }
        parameters[key] = item;
        const std::size_t comma = value.find(',');
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
    return parameters;
}

std::string ChallengeLine(const CgiDeviceConfig& config, const std::string& nonce, const std::string& qop) {
    if (config.auth == CgiAuthMode::Basic) {
        return "WWW-Authenticate: Basic realm=\"" + config.realm + "\"\r\n";
    }
    std::string line = "WWW-Authenticate: Digest realm=\"" + config.realm + "\"";
    if (!qop.empty()) {
        line += ", qop=\"" + qop + "\"";
    }
    line += ", nonce=\"" + nonce + "\"";
    if (config.opaque) {
        line += ", opaque=\"" + Md5Hex(config.realm) + "\"";
    }
    return line + "\r\n";
}

bool BasicAccepted(std::string_view authorization, const CgiDeviceConfig& config) {
    constexpr std::string_view kScheme = "Basic ";
    return authorization.substr(0, kScheme.size()) == kScheme &&
           authorization.substr(kScheme.size()) == EncodeBase64(config.username + ":" + config.password);
}

bool DigestAccepted(std::string_view authorization, const CgiDeviceConfig& config, std::string_view method,
                    std::string_view target, const std::function<bool(const std::string&)>& knownNonce) {
    constexpr std::string_view kScheme = "Digest ";
    if (authorization.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    const auto parameters = ParseDigestParameters(authorization.substr(kScheme.size()));
    const std::string nonce = valueOf(parameters, "nonce");
    const std::string uri = valueOf(parameters, "uri");
    if (valueOf(parameters, "username") != config.username || valueOf(parameters, "realm") != config.realm ||
        uri != target || !knownNonce(nonce)) {
        return false;
    }
    const std::string ha1 = Md5Hex(config.username + ":" + config.realm + ":" + config.password);
    const std::string ha2 = Md5Hex(std::string(method) + ":" + uri);
    const std::string qop = valueOf(parameters, "qop");
    std::string expected;
    if (qop.empty() && !config.qop.empty()) {
        return false;  // a client must answer the qop it was offered
    }
    if (qop.empty()) {
        expected = Md5Hex(ha1 + ":" + nonce + ":" + ha2);
    } else if (qop == "auth") {
        expected = Md5Hex(ha1 + ":" + nonce + ":" + valueOf(parameters, "nc") + ":" +
                          valueOf(parameters, "cnonce") + ":" + qop + ":" + ha2);
    } else {
        return false;
    }
    return valueOf(parameters, "response") == expected;
}

}  // namespace nodequest::sim
