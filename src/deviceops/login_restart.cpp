#include "deviceops/login_restart.h"

#include <ctime>

#include "common/md5.h"
#include "deviceops/reply_text.h"

namespace nodequest {
namespace {

constexpr std::size_t kLoginValueLimit = 127;
constexpr const char* kLoginPath = "/auth/login";
constexpr const char* kRebootPath = "/auth/config.set?REBOOT&THREAD_ID=";

// The current local time as ctime writes it, line feed included.
std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof(text), "%a %b %e %H:%M:%S %Y\n", &local);
    return text;
}

std::string loginRequest(const DeviceLink& link, std::string_view path, std::string_view authorization) {
    return ExchangeRequest(link, RequestFamily::Login, GetRequestLine(path), authorization).reply;
}

std::string threadIdOf(std::string_view reply) {
    const std::size_t start = reply.find("ID=[");
    const std::size_t end = reply.find(']', start + 4);
    return std::string(reply.substr(start + 4, std::min(end - start - 4, kLoginValueLimit)));
}

std::string digestRebootRetry(const DeviceLink& link, LoginDigest digest, std::string_view challenge,
                              const std::string& threadId) {
    digest.nonce = LoginChallengeValue(challenge, "nonce=");
    digest.uri = kRebootPath + threadId;
    digest.cnonce = Md5Hex(localTimeText());
    digest.nc = "00000002";
    const std::string reply = loginRequest(link, digest.uri, LoginDigestLine(digest));
    if (Contains(reply, "nauthorized")) {
        return "Unauthorized";
    }
    return Contains(reply, "OK") ? "Reboot OK" : "Send Command";
}

}  // namespace

std::string LoginChallengeValue(std::string_view reply, std::string_view key) {
    const std::size_t at = reply.find(key);
    if (at == std::string_view::npos || at + key.size() + 1 > reply.size()) {
        return {};
    }
    const std::string_view rest = reply.substr(at + key.size() + 1);
    return std::string(rest.substr(0, std::min(rest.find('"'), kLoginValueLimit)));
}

std::string LoginDigestResponse(const LoginDigest& digest) {
    const std::string ha2 = Md5Hex("GET:" + digest.uri);
    return Md5Hex(digest.ha1 + ":" + digest.nonce + ":" + digest.nc + ":" + digest.cnonce + ":" + digest.qop +
                  ":" + ha2);
}

std::string LoginDigestLine(const LoginDigest& digest) {
    return "Authorization: Digest username=\"" + digest.username + "\",realm=\"" + digest.realm +
           "\",nonce=\"" + digest.nonce + "\",uri=\"" + digest.uri + "\",cnonce=\"" + digest.cnonce +
           "\",nc=" + digest.nc + ",algorithm=MD5,response=\"" + LoginDigestResponse(digest) + "\",qop=\"" +
           digest.qop + "\"\r\n\r\n";
}

std::string LoginRestartDevice(const DeviceLink& link) {
    const std::string challenge = loginRequest(link, kLoginPath, "\r\n");
    if (!Contains(challenge, "Digest")) {
        return "Reboot failed";
    }
    LoginDigest digest;
    digest.username = link.username;
    digest.realm = LoginChallengeValue(challenge, "realm=");
    digest.qop = LoginChallengeValue(challenge, "qop=");
    digest.nonce = LoginChallengeValue(challenge, "nonce=");
    digest.ha1 = Md5Hex(link.username + ":" + digest.realm + ":" + link.password);
    digest.uri = kLoginPath;
    digest.cnonce = Md5Hex(localTimeText());
    digest.nc = "00000001";
    const std::string login = loginRequest(link, kLoginPath, LoginDigestLine(digest));
    if (Contains(login, "nauthorized")) {
        return "Unauthorized";
    }
    if (!Contains(login, "ID=[")) {
        return "Reboot failed";
    }
    const std::string threadId = threadIdOf(login);
    const std::string reboot = loginRequest(link, kRebootPath + threadId, "\r\n");
    if (!Contains(reboot, "nauthorized")) {
        return Contains(reboot, "OK") ? "Reboot OK" : "Reboot failed";
    }
    return digestRebootRetry(link, digest, reboot, threadId);
}

}  // namespace nodequest
