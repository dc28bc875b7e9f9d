#include "deviceops/digest_auth.h"

#include <algorithm>
#include <initializer_list>

#include "common/md5.h"
#include "platform/text_compare.h"

namespace nodequest {
namespace {

constexpr std::string_view kCgiChallengeHeader = "WWW-Authenticate: Digest";
constexpr std::string_view kRecorderChallengeMark = "Digest";
constexpr std::size_t kRecorderValueLimit = 127;
constexpr const char* kFixedCnonceSeed = "HELLO";

// The text between the first two double quotes after the key, the key searched from the header on.
std::string cgiHeaderValue(std::string_view reply, std::string_view key) {
    const std::size_t start = FindNoCase(reply, kCgiChallengeHeader);
    const std::size_t keyAt = start == std::string_view::npos ? start : FindNoCase(reply, key, start);
    if (keyAt == std::string_view::npos) {
        return {};
    }
    const std::size_t open = reply.find('"', keyAt + key.size());
    if (open == std::string_view::npos) {
        return {};
    }
    const std::size_t close = reply.find('"', open + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(reply.substr(open + 1, close - open - 1));
}

std::string recorderLoginValue(std::string_view reply, std::string_view key) {
    const std::size_t at = reply.find(key);
    if (at == std::string_view::npos || at + key.size() + 1 > reply.size()) {
        return {};
    }
    const std::string_view rest = reply.substr(at + key.size() + 1);
    return std::string(rest.substr(0, std::min(rest.find('"'), kRecorderValueLimit)));
}

std::string joinColons(std::initializer_list<std::string_view> parts) {
    std::string joined;
    bool first = true;
    for (std::string_view part : parts) {
        joined += first ? "" : ":";
        joined += part;
        first = false;
    }
    return joined;
}

std::string quoted(std::string_view value) {
    return "\"" + std::string(value) + "\"";
}

}  // namespace

bool HasDigestChallenge(std::string_view reply, ChallengeReading reading) {
    return reading == ChallengeReading::CgiHeader
               ? FindNoCase(reply, kCgiChallengeHeader) != std::string_view::npos
               : reply.find(kRecorderChallengeMark) != std::string_view::npos;
}

std::string DigestChallengeValue(std::string_view reply, std::string_view key, ChallengeReading reading) {
    return reading == ChallengeReading::CgiHeader ? cgiHeaderValue(reply, key)
                                                  : recorderLoginValue(reply, key);
}

DigestLineForm CgiLineForm(std::string_view qop, std::string_view opaque) {
    if (qop.empty()) {
        return DigestLineForm::CgiWithoutQop;
    }
    return opaque.empty() ? DigestLineForm::CgiBareWithoutOpaque : DigestLineForm::CgiQuotedWithOpaque;
}

std::string_view FirstOfferedQop(std::string_view qop) {
    return qop.substr(0, qop.find(','));
}

std::string FixedCgiCnonce() {
    return Md5Hex(kFixedCnonceSeed);
}

DigestLine BuildDigestLine(const DigestInput& input, DigestLineForm form) {
    DigestLine line;
    line.ha1 = Md5Hex(joinColons({input.username, input.realm, input.password}));
    line.ha2 = Md5Hex(joinColons({input.method, input.uri}));
    const bool withoutQop =
        form == DigestLineForm::CgiWithoutQop || (form == DigestLineForm::Rfc2617 && input.qop.empty());
    line.response = withoutQop ? Md5Hex(joinColons({line.ha1, input.nonce, line.ha2}))
                               : Md5Hex(joinColons({line.ha1, input.nonce, input.nonceCount, input.cnonce,
                                                    input.qop, line.ha2}));
    line.text = "Authorization: Digest username=" + quoted(input.username) + ",realm=" + quoted(input.realm) +
                ",nonce=" + quoted(input.nonce) + ",uri=" + quoted(input.uri);
    const std::string response = ",response=" + quoted(line.response);
    const std::string qop = ",qop=" + quoted(input.qop);
    const std::string cnonce = ",cnonce=" + quoted(input.cnonce);
    switch (form) {
        case DigestLineForm::CgiWithoutQop:
            line.text += response;
            break;
        case DigestLineForm::CgiQuotedWithOpaque:
            line.text += cnonce + ",nc=" + quoted(input.nonceCount) + ",algorithms=\"MD5\"" + response + qop +
                         ",opaque=" + quoted(input.opaque);
            break;
        case DigestLineForm::CgiBareWithoutOpaque:
            line.text += cnonce + ",nc=" + std::string(input.nonceCount) + ",algorithms=MD5" + response + qop;
            break;
        case DigestLineForm::RecorderLogin:
            line.text += cnonce + ",nc=" + std::string(input.nonceCount) + ",algorithm=MD5" + response + qop;
            break;
        case DigestLineForm::Rfc2617:
            line.text += ",algorithm=MD5" + response;
            if (!withoutQop) {
                line.text +=
                    ",qop=" + std::string(input.qop) + ",nc=" + std::string(input.nonceCount) + cnonce;
            }
            if (!input.opaque.empty()) {
                line.text += ",opaque=" + quoted(input.opaque);
            }
            break;
    }
    line.text += "\r\n\r\n";
    return line;
}

}  // namespace nodequest
