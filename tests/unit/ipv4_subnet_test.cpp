#include "common/ipv4_subnet.h"

#include <gtest/gtest.h>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

std::uint32_t Address(const char* text) {
    return ParseDottedAddress(text).value();
}

TEST(Ipv4Subnet, NetmaskIsContiguousOnlyWhenItsOnesRunFromTheTop) {
    const struct {
        const char* mask;
        bool contiguous;
    } cases[] = {
        {"0.0.0.0", true},         {"255.0.0.0", true},      {"255.255.255.0", true},
        {"255.255.255.252", true}, {"255.255.254.0", true},  {"255.0.255.0", false},
        {"255.255.255.1", false},  {"0.255.255.255", false}, {"255.255.253.0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsContiguousNetmask(Address(c.mask)), c.contiguous) << c.mask;
    }
    // 255.255.255.255, which the address reader refuses, is a host mask.
    EXPECT_TRUE(IsContiguousNetmask(0xffffffffu));
}

TEST(Ipv4Subnet, SameSubnetComparesTheMaskedBits) {
    const std::uint32_t mask = Address("255.255.255.0");
    EXPECT_TRUE(InSameSubnet(Address("192.168.1.10"), Address("192.168.1.1"), mask));
    EXPECT_FALSE(InSameSubnet(Address("192.168.1.10"), Address("192.168.2.1"), mask));
    EXPECT_TRUE(InSameSubnet(Address("10.1.2.3"), Address("10.200.0.1"), Address("255.0.0.0")));
}

}  // namespace
}  // namespace nodequest
