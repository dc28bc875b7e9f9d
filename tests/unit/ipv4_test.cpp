#include "platform/ipv4.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace nodequest {
namespace {

// The address whose bytes on the wire are a.b.c.d.
std::uint32_t wireAddress(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    const std::array<std::uint8_t, 4> bytes{a, b, c, d};
    std::uint32_t address = 0;
    std::memcpy(&address, bytes.data(), sizeof(address));
    return address;
}

TEST(ParseDottedAddress, ReadsFourDecimalPartsInWireOrder) {
    EXPECT_EQ(ParseDottedAddress("192.168.1.20"), wireAddress(192, 168, 1, 20));
    EXPECT_EQ(ParseDottedAddress("0.0.0.0"), wireAddress(0, 0, 0, 0));
    EXPECT_EQ(ParseDottedAddress("10.0.255.1"), wireAddress(10, 0, 255, 1));
    EXPECT_EQ(ParseDottedAddress("255.255.255.254"), wireAddress(255, 255, 255, 254));
}

TEST(ParseDottedAddress, RefusesEverythingElse) {
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "1.2.3.256", "1.2.3.-4", "01.2.3.4", "1.2.3.00",
                             "1..3.4", ".1.2.3", "1.2.3.", "1.2.3.4 ", " 1.2.3.4", "0x1.2.3.4", "1.2.3.4/24",
                             "a.b.c.d", "1000.2.3.4", "255.255.255.255"}) {
        EXPECT_EQ(ParseDottedAddress(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(DottedAddressText, WritesWhatTheParserReads) {
    for (const char* text : {"0.0.0.0", "127.0.0.1", "192.168.100.254", "255.255.255.254", "10.20.30.40"}) {
        EXPECT_EQ(DottedAddressText(*ParseDottedAddress(text)), text);
    }
    EXPECT_EQ(DottedAddressText(kLimitedBroadcast), kLimitedBroadcastText);
}

}  // namespace
}  // namespace nodequest
