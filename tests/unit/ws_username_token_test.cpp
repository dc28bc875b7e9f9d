#include "discovery/ws_username_token.h"

#include <gtest/gtest.h>

#include "common/base64.h"
#include "common/sha1.h"
#include "discovery/soap_xml.h"

namespace nodequest {
namespace {

std::string DecodedBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    bytes.resize(DecodeBase64(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(), text));
    return bytes;
}

TEST(UsernameToken, PasswordDigestMatchesTheOnvifProgrammersGuideExample) {
    EXPECT_EQ(
        PasswordDigest(DecodedBase64("LKqI6G/AikKCQrN0zqZFlg=="), "2010-09-16T07:50:45Z", "userpassword"),
        "tuOSpGlFlIXsozq4HFNeeGeFLEI=");
}

TEST(UsernameToken, IsDatedByTheDevicesClockAndCarriesItsDigest) {
    const std::int64_t deviceTime = UtcSeconds(2026, 12, 13, 16, 30, 5);
    const UsernameToken token = MakeUsernameToken("admin", "s3cret", deviceTime);
    EXPECT_EQ(token.created, "2026-12-13T16:30:05Z");
    EXPECT_EQ(token.nonce.size(), 16u);
    EXPECT_EQ(token.digest, PasswordDigest(token.nonce, token.created, "s3cret"));
    EXPECT_NE(MakeUsernameToken("admin", "s3cret", deviceTime).nonce, token.nonce)
        << "a fresh nonce each time";

    // The header parses back with the token's parts where WS-Security puts them.
    const std::string xml =
        "<h xmlns:s=\"" + std::string(soap_ns::kEnvelope) + "\">" + SecurityHeaderXml(token) + "</h>";
    const SoapDocument document = ParseSoap(xml);
    ASSERT_TRUE(document) << document.error;
    const pugi::xml_node element = DescendantElement(*document.xml, soap_ns::kSecurity, "UsernameToken");
    EXPECT_EQ(ChildText(element, soap_ns::kSecurity, "Username"), "admin");
    EXPECT_EQ(ChildText(element, soap_ns::kSecurity, "Password"), token.digest);
    EXPECT_EQ(DecodedBase64(ChildText(element, soap_ns::kSecurity, "Nonce")), token.nonce);
    EXPECT_EQ(ChildText(element, soap_ns::kSecurityUtility, "Created"), token.created);
}

TEST(UsernameToken, UserNamesAreEscapedInTheHeader) {
    UsernameToken token;
    token.user = "a<b&c";
    EXPECT_NE(SecurityHeaderXml(token).find("<wsse:Username>a&lt;b&amp;c</wsse:Username>"),
              std::string::npos);
}

TEST(Iso8601, ReadsTheFormsDevicesAndClientsWrite) {
    const std::int64_t base = UtcSeconds(2026, 12, 13, 14, 0, 0);
    const struct {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"2026-12-13T14:00:00Z", base},
        {"2026-12-13T14:00:00.123Z", base},  // JavaScript's toISOString
        {"2026-12-13T15:00:00+01:00", base},
        {"2026-12-13T13:30:00-00:30", base},
        {"1970-01-01T00:00:00Z", 0},
        {"2024-02-29T00:00:00Z", UtcSeconds(2024, 3, 1, 0, 0, 0) - 86400},
        {"2026-12-13T14:00:00", std::nullopt},
        {"2026-13-13T14:00:00Z", std::nullopt},
        {"2026-12-13 14:00:00Z", std::nullopt},
        {"2026-12-13T14:00:00.Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIso8601(c.text), c.seconds) << c.text;
    }
}

TEST(Iso8601, WritesAndReadsBackAcrossYears) {
    for (std::int64_t seconds :
         {std::int64_t{0}, std::int64_t{951782400}, std::int64_t{1797170400}, std::int64_t{4102444799}}) {
        EXPECT_EQ(ParseIso8601(Iso8601Utc(seconds)), seconds) << Iso8601Utc(seconds);
    }
    EXPECT_EQ(Iso8601Utc(951782400), "2000-02-29T00:00:00Z");
}

}  // namespace
}  // namespace nodequest
