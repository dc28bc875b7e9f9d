// A device's 401 reply: the Digest challenge read into the fixed-size authentication record, the
// Authorization line built from it, and the challenge values the login restart reads.
#include <cstring>

#include "deviceops/auth_context.h"
#include "deviceops/device_link.h"
#include "deviceops/login_restart.h"
#include "fuzz_input.h"

using namespace nodequest;

namespace {

template <std::size_t N>
void requireTerminated(const char (&field)[N]) {
    fuzz::Require(std::memchr(field, '\0', N) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply = fuzz::AsText(data, size);
    Log log;
    AuthContext context = MakeAuthContext(kSchemeDigest, "admin", "secret");
    if (ParseDigestChallenge(reply, context, log) == 0) {
        requireTerminated(context.realm);
        requireTerminated(context.qop);
        requireTerminated(context.nonce);
        requireTerminated(context.opaque);
        BuildAuthorizationHeader("GET", "10.0.0.5:80/cgi-bin/admin/restart.cgi", &context);
    }
    AsksForDigest(reply);
    for (const char* key : {"realm=", "qop=", "nonce="}) {
        fuzz::Require(LoginChallengeValue(reply, key).size() <= 127);
    }
    fuzz::Require(log.text().find("secret") == std::string::npos);
    return 0;
}
