#include "deviceops/auth_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "platform/text_compare.h"
#include "support/reference_digest.h"

namespace nodequest {
namespace {

using testing_support::ReferenceMd5;

struct DigestCase {
    const char* name;
    const char* qop;
    const char* opaque;
    const char* address;
    const char* expectedUri;
};

class DigestLineTest : public ::testing::TestWithParam<DigestCase> {};

TEST_P(DigestLineTest, MatchesTheIndependentComputation) {
    const DigestCase& c = GetParam();
    AuthContext context = MakeAuthContext(kSchemeDigest, "Admin", "9317");
    std::snprintf(context.realm, sizeof(context.realm), "%s", "Cam Realm");
    std::snprintf(context.nonce, sizeof(context.nonce), "%s", "abc123nonce");
    std::snprintf(context.qop, sizeof(context.qop), "%s", c.qop);
    std::snprintf(context.opaque, sizeof(context.opaque), "%s", c.opaque);

    const std::string line = BuildAuthorizationHeader("GET", c.address, &context);

    const std::string ha1 = ReferenceMd5("Admin:Cam Realm:9317");
    const std::string ha2 = ReferenceMd5(std::string("GET:") + c.expectedUri);
    const std::string head =
        std::string(
            "Authorization: Digest username=\"Admin\",realm=\"Cam Realm\",nonce=\"abc123nonce\",uri=\"") +
        c.expectedUri;
    std::string expected;
    if (std::string(c.qop).empty()) {
        expected = head + "\",response=\"" + ReferenceMd5(ha1 + ":abc123nonce:" + ha2) + "\"\r\n\r\n";
    } else {
        const std::string cnonce = ReferenceMd5("HELLO");
        const std::string response = ReferenceMd5(ha1 + ":abc123nonce:00000001:" + cnonce + ":auth:" + ha2);
        expected = std::string(c.opaque).empty()
                       ? head + "\",cnonce=\"" + cnonce + "\",nc=00000001,algorithms=MD5,response=\"" +
                             response + "\",qop=\"auth\"\r\n\r\n"
                       : head + "\",cnonce=\"" + cnonce +
                             "\",nc=\"00000001\",algorithms=\"MD5\",response=\"" + response +
                             "\",qop=\"auth\",opaque=\"" + c.opaque + "\"\r\n\r\n";
    }
    EXPECT_EQ(line, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DigestLineTest,
    ::testing::Values(DigestCase{"QopWithOpaque", "auth", "op4que", "10.0.0.5:80/cgi-bin/admin/restart.cgi",
                                 "/cgi-bin/admin/restart.cgi"},
                      DigestCase{"QopWithoutOpaque", "auth", "", "10.0.0.5:8080/a.cgi?x=1&y=2",
                                 "/a.cgi?x=1&y=2"},
                      DigestCase{"QopListCutAtComma", "auth,auth-int", "", "10.0.0.5:80/b.cgi", "/b.cgi"},
                      DigestCase{"NoQop", "", "op4que", "10.0.0.5:80/c.cgi", "/c.cgi"},
                      DigestCase{"AddressWithoutSlash", "auth", "", "10.0.0.5:80", "/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildAuthorizationHeader, BasicSchemeWritesTheCredentialLine) {
    AuthContext context = MakeAuthContext(kSchemeBasic, "Admin", "9317");
    EXPECT_EQ(BuildAuthorizationHeader("GET", "1.2.3.4:80/x", &context),
              "Authorization: Basic QWRtaW46OTMxNw==\r\n\r\n");
}

TEST(BasicCredential, CutsTheJoinedTextAtTheLimit) {
    EXPECT_EQ(BasicCredential("Admin", "9317", 93), "QWRtaW46OTMxNw==");
    EXPECT_EQ(BasicCredential("Admin", "9317", 3), "QWRt");
}

TEST(BuildAuthorizationHeader, NothingToAuthenticateGivesABareLineBreak) {
    AuthContext noScheme = MakeAuthContext(7, "Admin", "9317");
    AuthContext digestWithoutNonce = MakeAuthContext(kSchemeDigest, "Admin", "9317");
    EXPECT_EQ(BuildAuthorizationHeader("GET", "1.2.3.4:80/x", nullptr), "\r\n");
    EXPECT_EQ(BuildAuthorizationHeader("GET", "1.2.3.4:80/x", &noScheme), "\r\n");
    EXPECT_EQ(BuildAuthorizationHeader("GET", "1.2.3.4:80/x", &digestWithoutNonce), "\r\n");
}

struct ChallengeCase {
    const char* name;
    const char* reply;
    int expectedCode;
    const char* realm;
    const char* qop;
    const char* nonce;
    const char* opaque;
};

class ParseDigestChallengeTest : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(ParseDigestChallengeTest, ReadsTheFourValues) {
    const ChallengeCase& c = GetParam();
    Log log;
    AuthContext context = MakeAuthContext(kSchemeDigest, "Admin", "9317");
    EXPECT_EQ(ParseDigestChallenge(c.reply, context, log), c.expectedCode);
    EXPECT_STREQ(context.realm, c.realm);
    EXPECT_STREQ(context.qop, c.qop);
    EXPECT_STREQ(context.nonce, c.nonce);
    EXPECT_STREQ(context.opaque, c.opaque);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ParseDigestChallengeTest,
    ::testing::Values(
        ChallengeCase{
            "Full",
            "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"R\", qop=\"auth\", nonce=\"N1\", "
            "opaque=\"O\"\r\n\r\n",
            0, "R", "auth", "N1", "O"},
        ChallengeCase{
            "KeysInCapitalsAndHeaderInLowerCase",
            "HTTP/1.1 401 Unauthorized\r\nwww-authenticate: digest REALM=\"R\", NONCE=\"N1\"\r\n\r\n", 0, "R",
            "", "N1", ""},
        ChallengeCase{"UnquotedQopTakesTheNextQuotedValue",
                      "HTTP/1.1 401\r\nWWW-Authenticate: Digest qop=auth, realm=\"R\", nonce=\"N1\"\r\n\r\n",
                      0, "R", "R", "N1", ""},
        ChallengeCase{"KeysSearchedFromTheChallengeNotFromThePreviousKey",
                      "HTTP/1.1 401\r\nWWW-Authenticate: Digest nonce=\"N1\", realm=\"R\"\r\n\r\n", 0, "R",
                      "", "N1", ""},
        ChallengeCase{"BasicChallengeIsNotOne", "HTTP/1.1 401\r\nWWW-Authenticate: Basic realm=\"R\"\r\n\r\n",
                      -1, "", "", "", ""},
        ChallengeCase{"UnclosedQuote", "HTTP/1.1 401\r\nWWW-Authenticate: Digest realm=\"R", 0, "", "", "",
                      ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseDigestChallenge, CutsOverlongValuesAndWarns) {
    Log log;
    AuthContext context = MakeAuthContext(kSchemeDigest, "Admin", "9317");
    const std::string longNonce(200, 'n');
    ParseDigestChallenge("WWW-Authenticate: Digest nonce=\"" + longNonce + "\", qop=\"auth,auth-int,x\"",
                         context, log);
    EXPECT_EQ(std::string(context.nonce), std::string(79, 'n'));
    EXPECT_EQ(std::string(context.qop), "auth,auth-int,x");
    EXPECT_TRUE(log.contains("Warning! overflow (len, size) = (200, 80)\n"));
}

// Hostile challenges: whatever the bytes, every field stays terminated inside its width.
TEST(ParseDigestChallenge, RandomRepliesKeepEveryFieldInsideItsWidth) {
    std::mt19937 random(4);
    const std::string pieces[] = {
        "WWW-Authenticate: Digest ", "realm=", "qop=", "nonce=", "opaque=", "\"", ",", std::string(100, 'z'),
        std::string(1, '\0'),        "\r\n"};
    Log log;
    for (int round = 0; round < 500; ++round) {
        std::string reply;
        for (int piece = 0; piece < 12; ++piece) {
            reply += pieces[random() % std::size(pieces)];
        }
        AuthContext context = MakeAuthContext(kSchemeDigest, "Admin", "9317");
        ParseDigestChallenge(reply, context, log);
        EXPECT_LT(strnlen(context.realm, sizeof(context.realm)), sizeof(context.realm));
        EXPECT_LT(strnlen(context.qop, sizeof(context.qop)), sizeof(context.qop));
        EXPECT_LT(strnlen(context.nonce, sizeof(context.nonce)), sizeof(context.nonce));
        EXPECT_LT(strnlen(context.opaque, sizeof(context.opaque)), sizeof(context.opaque));
        const std::string line = BuildAuthorizationHeader("GET", "1.2.3.4:80/" + reply, &context);
        EXPECT_TRUE(line.ends_with("\r\n")) << reply;
    }
}

TEST(FindNoCase, FindsIgnoringCaseFromTheStart) {
    EXPECT_EQ(FindNoCase("HTTP/1.1 401 unauthorized", "401 Unauthorized"), 9u);
    EXPECT_EQ(FindNoCase("abc", "abcd"), std::string_view::npos);
    EXPECT_EQ(FindNoCase("abc", "B", 2), std::string_view::npos);
}

}  // namespace
}  // namespace nodequest
