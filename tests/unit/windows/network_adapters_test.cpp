#include <gtest/gtest.h>

#include <string>

#include "platform/ipv4.h"
#include "platform/windows/adapter_list.h"

namespace nodequest {
namespace {

sockaddr_in ipv4(const char* dotted) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ParseDottedAddress(dotted).value();
    return address;
}

template <typename Address>
SOCKET_ADDRESS socketAddress(Address& address) {
    return {reinterpret_cast<sockaddr*>(&address), sizeof(address)};
}

template <typename Entry, typename Address>
void link(Entry& entry, Address& address, Entry* next = nullptr) {
    entry.Address = socketAddress(address);
    entry.Next = next;
}

void describe(IP_ADAPTER_ADDRESSES& adapter, const wchar_t* name, IFTYPE type, IF_OPER_STATUS status,
              IP_ADAPTER_UNICAST_ADDRESS& first, IP_ADAPTER_ADDRESSES* next) {
    adapter.FriendlyName = const_cast<wchar_t*>(name);
    adapter.IfType = type;
    adapter.OperStatus = status;
    adapter.FirstUnicastAddress = &first;
    adapter.Next = next;
}

// A list as GetAdaptersAddresses hands it over, linked through pointers into this fixture.
class AdapterListTest : public ::testing::Test {
  protected:
    AdapterListTest() {
        describe(office, L"Ethernet B\u00fcro \u6771\u4eac", IF_TYPE_ETHERNET_CSMACD, IfOperStatusUp, first,
                 &loopback);
        office.Description = const_cast<wchar_t*>(L"Intel(R) Ethernet Connection I219-LM");
        const BYTE mac[] = {0x00, 0x1b, 0x21, 0xaa, 0xbb, 0xcc};
        std::copy(std::begin(mac), std::end(mac), office.PhysicalAddress);
        office.PhysicalAddressLength = sizeof(mac);
        office.Dhcpv4Enabled = 1;
        office.Dhcpv4Server = socketAddress(dhcpServer);
        office.FirstGatewayAddress = &ipv6Gateway;
        link(ipv6Gateway, ipv6Address, &gateway);
        link(gateway, gatewayAddress);
        link(first, firstAddress, &ipv6Unicast);
        first.OnLinkPrefixLength = 24;
        link(ipv6Unicast, ipv6Address, &second);
        link(second, secondAddress);
        second.OnLinkPrefixLength = 8;

        describe(loopback, L"Loopback Pseudo-Interface 1", IF_TYPE_SOFTWARE_LOOPBACK, IfOperStatusUp,
                 loopbackUnicast, &unplugged);
        link(loopbackUnicast, loopbackAddress);
        describe(unplugged, L"Ethernet 2", IF_TYPE_ETHERNET_CSMACD, IfOperStatusDown, unpluggedUnicast,
                 &wireless);
        link(unpluggedUnicast, unpluggedAddress);
        describe(wireless, L"WLAN", IF_TYPE_IEEE80211, IfOperStatusUp, wirelessUnicast, &ipv6Only);
        link(wirelessUnicast, wirelessAddress);
        wirelessUnicast.OnLinkPrefixLength = 32;
        describe(ipv6Only, L"Teredo", IF_TYPE_TUNNEL, IfOperStatusUp, tunnelUnicast, nullptr);
        link(tunnelUnicast, ipv6Address);
    }

    IP_ADAPTER_ADDRESSES office{}, loopback{}, unplugged{}, wireless{}, ipv6Only{};
    IP_ADAPTER_UNICAST_ADDRESS first{}, ipv6Unicast{}, second{}, loopbackUnicast{}, unpluggedUnicast{},
        wirelessUnicast{}, tunnelUnicast{};
    IP_ADAPTER_GATEWAY_ADDRESS ipv6Gateway{}, gateway{};
    sockaddr ipv6Address{AF_INET6, {}};  // only its family is read
    sockaddr_in dhcpServer = ipv4("192.168.1.1"), gatewayAddress = ipv4("192.168.1.254"),
                firstAddress = ipv4("192.168.1.20"), secondAddress = ipv4("10.0.0.5"),
                loopbackAddress = ipv4("127.0.0.1"), unpluggedAddress = ipv4("172.16.0.9"),
                wirelessAddress = ipv4("192.168.178.33");
};

TEST_F(AdapterListTest, KeepsAdaptersThatAreUpWithIpv4AddressesAndDescribesThem) {
    const std::vector<PlatformAdapter> adapters = AdaptersFromList(&office);
    ASSERT_EQ(adapters.size(), 2u);

    const PlatformAdapter& wired = adapters[0];
    EXPECT_EQ(wired.name, "Ethernet B\u00fcro \u6771\u4eac");
    EXPECT_EQ(wired.description, "Intel(R) Ethernet Connection I219-LM");
    EXPECT_EQ(wired.type, kAdapterEthernet);
    EXPECT_EQ(wired.mac, (std::array<std::uint8_t, 6>{0x00, 0x1b, 0x21, 0xaa, 0xbb, 0xcc}));
    EXPECT_TRUE(wired.dhcpEnabled);
    EXPECT_EQ(wired.dhcpServer, "192.168.1.1");
    EXPECT_EQ(wired.gateway, "192.168.1.254");  // the IPv6 gateway listed before it is passed over
    ASSERT_EQ(wired.addresses.size(), 2u);
    EXPECT_EQ(wired.addresses[0].ip, "192.168.1.20");
    EXPECT_EQ(wired.addresses[0].mask, "255.255.255.0");
    EXPECT_EQ(wired.addresses[1].ip, "10.0.0.5");
    EXPECT_EQ(wired.addresses[1].mask, "255.0.0.0");

    const PlatformAdapter& radio = adapters[1];
    EXPECT_EQ(radio.name, "WLAN");
    EXPECT_EQ(radio.type, kAdapterWireless);
    EXPECT_FALSE(radio.dhcpEnabled);
    EXPECT_EQ(radio.dhcpServer, "");
    EXPECT_EQ(radio.gateway, "0.0.0.0");
    EXPECT_EQ(radio.mac, (std::array<std::uint8_t, 6>{}));
    ASSERT_EQ(radio.addresses.size(), 1u);
    EXPECT_EQ(radio.addresses[0].mask, "255.255.255.255");
}

TEST_F(AdapterListTest, AListWithoutIpv4AdaptersHasNone) {
    EXPECT_TRUE(AdaptersFromList(nullptr).empty());
    EXPECT_TRUE(AdaptersFromList(&ipv6Only).empty());
}

TEST(AdapterTypes, MapOntoTheAdapterCodes) {
    const std::pair<unsigned long, int> cases[] = {
        {IF_TYPE_ETHERNET_CSMACD, kAdapterEthernet},
        {IF_TYPE_ISO88025_TOKENRING, kAdapterTokenRing},
        {IF_TYPE_FDDI, kAdapterFddi},
        {IF_TYPE_PPP, kAdapterPpp},
        {IF_TYPE_SOFTWARE_LOOPBACK, kAdapterLoopback},
        {IF_TYPE_SLIP, kAdapterSlip},
        {IF_TYPE_IEEE80211, kAdapterWireless},
        {IF_TYPE_TUNNEL, kAdapterOther},
        {IF_TYPE_OTHER, kAdapterOther},
    };
    for (const auto& [windowsType, expected] : cases) {
        EXPECT_EQ(AdapterTypeFromWindows(windowsType), expected) << windowsType;
    }
}

TEST(Netmasks, FollowThePrefixLength) {
    const std::pair<unsigned, const char*> cases[] = {
        {0, "0.0.0.0"},        {1, "128.0.0.0"},        {8, "255.0.0.0"},        {20, "255.255.240.0"},
        {24, "255.255.255.0"}, {31, "255.255.255.254"}, {32, "255.255.255.255"}, {255, "255.255.255.255"},
    };
    for (const auto& [length, expected] : cases) {
        EXPECT_EQ(NetmaskFromPrefixLength(length), expected) << length;
    }
}

TEST(AdapterQueryErrors, KeepTheirWindowsNumbers) {
    const std::pair<unsigned long, int> cases[] = {
        {ERROR_SUCCESS, kAdapterQueryOk},
        {ERROR_NOT_SUPPORTED, kAdapterQueryNotSupported},
        {ERROR_BUFFER_OVERFLOW, kAdapterQueryBufferOverflow},
        {ERROR_NO_DATA, kAdapterQueryNoData},
        {ERROR_NOT_ENOUGH_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(AdapterQueryErrorFromWindows(code), expected) << code;
    }
}

}  // namespace
}  // namespace nodequest
