/*
 * Tests the HTTP Digest helpers: picking the Authorization line form from a challenge's qop and
 * opaque, reading challenge values two ways, and building the line with its HA1, HA2 and response.
 * The RFC 2617 form is checked against that standard's own example. Expected hashes come from
 * ReferenceMd5 in the test support rather than from the code under test.
 */
#include "deviceops/digest_auth.h"

#include <gtest/gtest.h>

#include <string>

#include "common/md5.h"
#include "support/reference_digest.h"

namespace nodequest {
namespace {

TEST(CgiLineForm, FollowsWhatTheChallengeOffers) {
    struct Case {
        const char* qop;
        const char* opaque;
        DigestLineForm form;
    };
    // With no qop the form is the one without qop, whatever the opaque. With a qop, an opaque
    // picks the quoted form and no opaque the bare form.
    const Case cases[] = {
        {"", "", DigestLineForm::CgiWithoutQop},
        {"", "op4que", DigestLineForm::CgiWithoutQop},
        {"auth", "", DigestLineForm::CgiBareWithoutOpaque},
        {"auth,auth-int", "op4que", DigestLineForm::CgiQuotedWithOpaque},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CgiLineForm(c.qop, c.opaque), c.form) << c.qop << '/' << c.opaque;
    }
    // The first entry of a comma list, or the whole text when there is no comma.
    EXPECT_EQ(FirstOfferedQop("auth,auth-int"), "auth");
    EXPECT_EQ(FirstOfferedQop("auth"), "auth");
}

// The readings part where a reply is not the plain form: key case, where the search starts, what opens the
// value, how long it may be.
TEST(DigestChallengeValue, EachReadingTakesItsOwnRule) {
    struct Case {
        const char* name;
        std::string reply;
        const char* key;
        const char* cgi;
        const char* login;
    };
    // The CGI reading only looks after a WWW-Authenticate header matched in any case, so a key
    // before the header is passed over and a reply without the header gives empty. The login
    // reading matches the key case-sensitively anywhere from the start of the reply.
    const Case cases[] = {
        {"Plain", "WWW-Authenticate: Digest realm=\"R\", nonce=\"N\"", "nonce=", "N", "N"},
        {"KeyInCapitals", "www-authenticate: digest REALM=\"R\"", "realm=", "R", ""},
        {"KeyBeforeTheHeader", "realm=\"body\"\r\nWWW-Authenticate: Digest realm=\"R\"", "realm=", "R",
         "body"},
        {"NoHeaderButDigest", "X-Auth: Digest realm=\"R\"", "realm=", "", "R"},
        {"UnquotedValue", "WWW-Authenticate: Digest qop=auth, realm=\"R\"", "qop=", "R", "uth, realm="},
        {"NoClosingQuote", "WWW-Authenticate: Digest realm=\"R", "realm=", "", "R"},
        {"Overlong", "WWW-Authenticate: Digest nonce=\"" + std::string(200, 'n') + "\"", "nonce=", nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        const std::string cgi = DigestChallengeValue(c.reply, c.key, ChallengeReading::CgiHeader);
        const std::string login = DigestChallengeValue(c.reply, c.key, ChallengeReading::RecorderLogin);
        // The CGI reading takes the next quoted text after the key and needs its closing quote.
        // The login reading skips one character after the key and reads up to the next quote or
        // the end. It keeps at most 127 characters, while the CGI reading keeps all 200.
        EXPECT_EQ(cgi, c.cgi ? c.cgi : std::string(200, 'n')) << c.name;
        EXPECT_EQ(login, c.login ? c.login : std::string(127, 'n')) << c.name;
    }
    // HasDigestChallenge differs the same way: the CGI reading needs Digest as the first scheme,
    // in any case, while the login reading finds it later on the line but only in this exact case.
    EXPECT_TRUE(HasDigestChallenge("WWW-AUTHENTICATE: DIGEST x", ChallengeReading::CgiHeader));
    EXPECT_FALSE(HasDigestChallenge("WWW-Authenticate: Basic, Digest", ChallengeReading::CgiHeader));
    EXPECT_TRUE(HasDigestChallenge("WWW-Authenticate: Basic, Digest", ChallengeReading::RecorderLogin));
    EXPECT_FALSE(HasDigestChallenge("www-authenticate: digest", ChallengeReading::RecorderLogin));
}

using testing_support::ReferenceMd5;

struct FormCase {
    const char* name;
    DigestLineForm form;
    const char* qop;
    const char* tail;  // after uri, with the placeholders C (cnonce) and R (response) filled in below
};

class DigestLineFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(DigestLineFormTest, WritesItsWireForm) {
    const FormCase& c = GetParam();
    // Fixed inputs; only the form and qop change from case to case.
    const DigestInput input{.method = "POST",
                            .uri = "/u.cgi",
                            .username = "Admin",
                            .password = "9317",
                            .realm = "Rlm",
                            .nonce = "N0",
                            .qop = c.qop,
                            .opaque = "Op",
                            .cnonce = "c0ffee",
                            .nonceCount = "00000002"};
    const DigestLine line = BuildDigestLine(input, c.form);

    const std::string ha1 = ReferenceMd5("Admin:Rlm:9317");
    const std::string ha2 = ReferenceMd5("POST:/u.cgi");
    // Without qop the response hashes HA1:nonce:HA2; otherwise HA1:nonce:nc:cnonce:qop:HA2 with
    // qop as given. So the login form hashes the whole list auth,auth-int, and with no qop it
    // still uses the long form with an empty qop.
    const std::string response = c.form == DigestLineForm::CgiWithoutQop
                                     ? ReferenceMd5(ha1 + ":N0:" + ha2)
                                     : ReferenceMd5(ha1 + ":N0:00000002:c0ffee:" + c.qop + ":" + ha2);
    std::string tail = c.tail;
    tail.replace(tail.find('R'), 1, response);
    EXPECT_EQ(line.text,
              "Authorization: Digest username=\"Admin\",realm=\"Rlm\",nonce=\"N0\",uri=\"/u.cgi\"" + tail +
                  "\r\n\r\n");
    EXPECT_EQ(line.ha1, ha1);
    EXPECT_EQ(line.ha2, ha2);
    EXPECT_EQ(line.response, response);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DigestLineFormTest,
    ::testing::Values(
        FormCase{"CgiWithoutQop", DigestLineForm::CgiWithoutQop, "", ",response=\"R\""},
        FormCase{"CgiQuotedWithOpaque", DigestLineForm::CgiQuotedWithOpaque, "auth",
                 ",cnonce=\"c0ffee\",nc=\"00000002\",algorithms=\"MD5\",response=\"R\",qop=\"auth\","
                 "opaque=\"Op\""},
        FormCase{"CgiBareWithoutOpaque", DigestLineForm::CgiBareWithoutOpaque, "auth",
                 ",cnonce=\"c0ffee\",nc=00000002,algorithms=MD5,response=\"R\",qop=\"auth\""},
        FormCase{"RecorderLogin", DigestLineForm::RecorderLogin, "auth,auth-int",
                 ",cnonce=\"c0ffee\",nc=00000002,algorithm=MD5,response=\"R\",qop=\"auth,auth-int\""},
        FormCase{"RecorderLoginWithoutQop", DigestLineForm::RecorderLogin, "",
                 ",cnonce=\"c0ffee\",nc=00000002,algorithm=MD5,response=\"R\",qop=\"\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedCgiCnonce, IsTheHashOfHello) {
    EXPECT_EQ(FixedCgiCnonce(), ReferenceMd5("HELLO"));
}

TEST(Rfc2617Form, AnswersTheRfcsOwnExampleAsWritten) {
    DigestInput input{.method = "GET",
                      .uri = "/dir/index.html",
                      .username = "Mufasa",
                      .password = "Circle Of Life",
                      .realm = "testrealm@host.com",
                      .nonce = "dcd98b7102dd2f0e8b11d0f600bfb0c093",
                      .qop = "auth",
                      .opaque = "5ccc069c403ebaf9f0171e9517f40e41",
                      .cnonce = "0a4f113b",
                      .nonceCount = kFirstNonceCount};
    const DigestLine line = BuildDigestLine(input, DigestLineForm::Rfc2617);
    EXPECT_EQ(line.response, "6629fae49393a05397450978507c4ef1");
    // In this form qop and nc are unquoted, kFirstNonceCount is written as nc=00000001, and opaque
    // comes last.
    EXPECT_EQ(line.text,
              "Authorization: Digest username=\"Mufasa\",realm=\"testrealm@host.com\","
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\",uri=\"/dir/index.html\",algorithm=MD5,"
              "response=\"6629fae49393a05397450978507c4ef1\",qop=auth,nc=00000001,cnonce=\"0a4f113b\","
              "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"\r\n\r\n");

    // Without a qop the short response of RFC 2069, and no qop, nc or cnonce on the line.
    input.qop = "";
    input.opaque = "";
    const DigestLine shortLine = BuildDigestLine(input, DigestLineForm::Rfc2617);
    EXPECT_EQ(shortLine.response,
              Md5Hex(shortLine.ha1 + ":dcd98b7102dd2f0e8b11d0f600bfb0c093:" + shortLine.ha2));
    EXPECT_EQ(shortLine.text.find("qop="), std::string::npos);
    EXPECT_EQ(shortLine.text.find("cnonce="), std::string::npos);
}

}  // namespace
}  // namespace nodequest
