#include "deviceops/login_restart.h"

#include <ctime>

#include "common/md5.h"
#include "deviceops/digest_auth.h"
#include "deviceops/reply_text.h"
#include "platform/local_time.h"

namespace nodequest {
namespace {

constexpr std::size_t kLoginValueLimit = 127;
constexpr const char* kLoginPath = "/auth/login";
constexpr const char* kRebootPath = "/auth/config.set?REBOOT&THREAD_ID=";

// The current local time as ctime writes it, line feed included.
std::string localTimeText() {
    // asctime writes exactly ctime's layout; strftime's %e is missing from the Windows C runtime.
    const std::tm local = LocalTime(std::time(nullptr));
    return std::asctime(&local);
}

std::string loginRequest(const DeviceLink& link, std::string_view path, std::string_view authorization) {
    return ExchangeRequest(link, RequestFamily::Login, GetRequestLine(path), authorization).reply;
}

std::string threadIdOf(std::string_view reply) {
    const std::size_t start = reply.find("ID=[");
    const std::size_t end = reply.find(']', start + 4);
    return std::string(reply.substr(start + 4, std::min(end - start - 4, kLoginValueLimit)));
}

// What the login restart answers with: the first challenge's realm and qop with the credentials, and
// the nonce of the challenge being answered.
struct LoginDigest {
    std::string_view username;
    std::string_view password;
    std::string realm;
    std::string qop;
    std::string nonce;
};

LoginDigest loginDigestOf(const DeviceLink& link, std::string_view challenge) {
    return {link.username, link.password, LoginChallengeValue(challenge, "realm="),
            LoginChallengeValue(challenge, "qop="), LoginChallengeValue(challenge, "nonce=")};
}

// Each line gets a new cnonce from the clock.
std::string loginDigestLine(const LoginDigest& digest, std::string_view uri, std::string_view nonceCount) {
    const std::string cnonce = Md5Hex(localTimeText());
    return BuildDigestLine({.method = "GET",
                            .uri = uri,
                            .username = digest.username,
                            .password = digest.password,
                            .realm = digest.realm,
                            .nonce = digest.nonce,
                            .qop = digest.qop,
                            .opaque = {},  // the login line echoes none
                            .cnonce = cnonce,
                            .nonceCount = nonceCount},
                           DigestLineForm::RecorderLogin)
        .text;
}

std::string digestRebootRetry(const DeviceLink& link, LoginDigest digest, std::string_view challenge,
                              const std::string& threadId) {
    digest.nonce = LoginChallengeValue(challenge, "nonce=");
    const std::string uri = kRebootPath + threadId;
    const std::string reply = loginRequest(link, uri, loginDigestLine(digest, uri, kSecondNonceCount));
    if (Contains(reply, "nauthorized")) {
        return "Unauthorized";
    }
    return Contains(reply, "OK") ? "Reboot OK" : "Send Command";
}

}  // namespace

std::string LoginChallengeValue(std::string_view reply, std::string_view key) {
    return DigestChallengeValue(reply, key, ChallengeReading::RecorderLogin);
}

std::string LoginRestartDevice(const DeviceLink& link) {
    const std::string challenge = loginRequest(link, kLoginPath, "\r\n");
    if (!HasDigestChallenge(challenge, ChallengeReading::RecorderLogin)) {
        return "Reboot failed";
    }
    const LoginDigest digest = loginDigestOf(link, challenge);
    const std::string login =
        loginRequest(link, kLoginPath, loginDigestLine(digest, kLoginPath, kFirstNonceCount));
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
