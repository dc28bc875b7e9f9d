/*
 * Tests PercentDecoded and OnvifScopeValue, which reads the decoded value of the first ONVIF scope
 * of a given kind from a discovery scope list.
 */
#include "discovery/onvif_scopes.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(OnvifScopes, PercentDecodesAndLeavesBrokenEscapesAsWritten) {
    // %C3%a9 shows that hex digits of either case decode. A lone %, a short escape or non-hex
    // digits are kept as written, and decoding goes on after them, as in %zz%41 becoming %zzA.
    EXPECT_EQ(PercentDecoded("Lobby%20Cam"), "Lobby Cam");
    EXPECT_EQ(PercentDecoded("Caf%C3%a9"), "Caf\xC3\xA9");
    EXPECT_EQ(PercentDecoded("100%"), "100%");
    EXPECT_EQ(PercentDecoded("%4"), "%4");
    EXPECT_EQ(PercentDecoded("%zz%41"), "%zzA");
}

TEST(OnvifScopes, FindsTheFirstScopeOfAKind) {
    const std::vector<std::string> scopes = {"http://example.com/name/Wrong",
                                             "onvif://www.onvif.org/type/video_encoder",
                                             "onvif://www.onvif.org/nameless/x",
                                             "onvif://www.onvif.org/name/Lobby%20Cam",
                                             "onvif://www.onvif.org/name/Second",
                                             "onvif://www.onvif.org/hardware/AC-100",
                                             "onvif://www.onvif.org/location/city/Gen%C3%A8ve"};
    EXPECT_EQ(OnvifScopeValue(scopes, "name"), "Lobby Cam");
    EXPECT_EQ(OnvifScopeValue(scopes, "hardware"), "AC-100");
    EXPECT_EQ(OnvifScopeValue(scopes, "location"), "city/Gen\xC3\xA8ve");
    // A kind that does not appear, or an empty list, gives an empty text rather than an error.
    EXPECT_EQ(OnvifScopeValue(scopes, "profile"), "");
    EXPECT_EQ(OnvifScopeValue({}, "name"), "");
}

}  // namespace
}  // namespace nodequest
