/*
 * Tests ParseOnvifRange, which turns "first-last" IPv4 text into the list of addresses it covers,
 * or an error with no addresses.
 */
#include "discovery/onvif_range.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(OnvifRange, ListsEveryAddressOfTheRangeAcrossOctets) {
    const OnvifRange range = ParseOnvifRange("10.0.0.254-10.0.1.1");
    ASSERT_EQ(range.error, "");
    EXPECT_EQ(range.addresses,
              (std::vector<std::string>{"10.0.0.254", "10.0.0.255", "10.0.1.0", "10.0.1.1"}));
    EXPECT_EQ(ParseOnvifRange("10.0.0.7-10.0.0.7").addresses, std::vector<std::string>{"10.0.0.7"});
}

TEST(OnvifRange, TakesAtMost4096Addresses) {
    EXPECT_EQ(ParseOnvifRange("10.1.0.0-10.1.15.255").addresses.size(), 4096u);
    const OnvifRange tooMany = ParseOnvifRange("10.1.0.0-10.1.16.0");
    EXPECT_TRUE(tooMany.addresses.empty());
    EXPECT_NE(tooMany.error.find("4096"), std::string::npos);
}

TEST(OnvifRange, RefusesWhatIsNoRange) {
    // Refused: empty text, a single address, a reversed range, a missing end, non-addresses, an
    // octet of 256, three parts, and a range far past 4096.
    for (const char* text : {"", "10.0.0.1", "10.0.0.9-10.0.0.1", "10.0.0.1-", "a-b", "10.0.0.1-10.0.0.256",
                             "10.0.0.1-10.0.0.2-10.0.0.3", "0.0.0.0-255.255.255.254"}) {
        const OnvifRange range = ParseOnvifRange(text);
        EXPECT_TRUE(range.addresses.empty()) << text;
        EXPECT_FALSE(range.error.empty()) << text;
    }
}

}  // namespace
}  // namespace nodequest
