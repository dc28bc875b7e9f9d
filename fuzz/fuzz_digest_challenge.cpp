// A device's 401 reply: the Digest challenge read both ways the devices need, into the fixed-size
// authentication record and into the login restart's values, and the Authorization lines built from it.
#include <cstring>

#include "deviceops/auth_context.h"
#include "deviceops/device_link.h"
#include "deviceops/digest_auth.h"
#include "fuzz_input.h"

using namespace nodequest;

namespace {

// Requires a NUL within the N bytes of a fixed-size field, so no field of the record is left
// unterminated.
template <std::size_t N>
void requireTerminated(const char (&field)[N]) {
    fuzz::Require(std::memchr(field, '\0', N) != nullptr);
}

void readAsTheLoginRestart(std::string_view reply) {
    constexpr ChallengeReading reading = ChallengeReading::RecorderLogin;
    std::string values[3];
    const char* keys[] = {"realm=", "qop=", "nonce="};
    // Each value read the login-restart way must fit in 127 characters.
    for (int index = 0; index < 3; ++index) {
        values[index] = DigestChallengeValue(reply, keys[index], reading);
        fuzz::Require(values[index].size() <= 127);
    }
    // The line is discarded; this call only has to build it from arbitrary challenge values.
    BuildDigestLine({.method = "GET",
                     .uri = "/auth/login",
                     .username = "admin",
                     .password = "secret",
                     .realm = values[0],
                     .nonce = values[2],
                     .qop = values[1],
                     .opaque = {},  // the login line echoes none
                     .cnonce = FixedCgiCnonce(),
                     .nonceCount = kFirstNonceCount},
                    DigestLineForm::RecorderLogin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::AsText(data, size);
    Log log;
    AuthContext context = MakeAuthContext(kSchemeDigest, "admin", "secret");
    // The fields are checked and the header is built only when parsing returns 0.
    if (ParseDigestChallenge(reply, context, log) == 0) {
        requireTerminated(context.realm);
        requireTerminated(context.qop);
        requireTerminated(context.nonce);
        requireTerminated(context.opaque);
        BuildAuthorizationHeader("GET", "10.0.0.5:80/cgi-bin/admin/restart.cgi", &context);
    }
    // These two readings run on every input, whether or not the record parse succeeded.
    AsksForDigest(reply);
    readAsTheLoginRestart(reply);
    // No path through the parse or the line building may write the password to the log.
    fuzz::Require(log.text().find("secret") == std::string::npos);
    return 0;
}
