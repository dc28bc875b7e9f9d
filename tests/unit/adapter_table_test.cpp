#include "discovery/adapter_table.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

PlatformAdapter adapter(const std::string& name, int type, std::vector<AdapterAddress> addresses) {
    PlatformAdapter result;
    result.name = name;
    result.description = name + " driver";
    result.type = type;
    result.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    result.gateway = "192.168.1.1";
    result.addresses = std::move(addresses);
    return result;
}

AdapterQuery twoAdapters() {
    AdapterQuery query;
    query.adapters = {
        adapter("eth1", kAdapterEthernet, {{"192.168.1.10", "255.255.255.0"}}),
        adapter("wlan0", kAdapterWireless, {{"10.0.0.7", "255.0.0.0"}, {"172.16.0.3", "255.255.0.0"}})};
    query.infoLength = 1280;
    return query;
}

TEST(AdapterTable, StartUpSelectsTheFirstAddressAndRefreshSelectsAllNetCard) {
    AdapterTable table;
    AdapterSelector selector;
    Log log;
    StartAdapters(twoAdapters(), "Test OS", kAllNetCard, table, selector, log);
    ASSERT_EQ(table.count(), 3);
    EXPECT_EQ(table.entry(0), "192.168.1.10");
    EXPECT_EQ(table.entry(2), "172.16.0.3");
    EXPECT_EQ(table.entry(3), "All NetCard");
    EXPECT_EQ(selector.items,
              (std::vector<std::string>{"10.0.0.7", "172.16.0.3", "192.168.1.10", "All NetCard"}));
    EXPECT_EQ(selector.selectedIndex, 0);
    EXPECT_EQ(selector.text, "10.0.0.7");
    EXPECT_FALSE(table.selectsAllAdapters(selector.selectedIndex));

    RefreshAdapters(twoAdapters(), kAllNetCard, table, selector, log);
    EXPECT_EQ(selector.selectedIndex, 3);
    EXPECT_EQ(selector.text, "All NetCard");
    EXPECT_TRUE(table.selectsAllAdapters(selector.selectedIndex));
}

TEST(AdapterTable, TranslatedCaptionStillSelectsAllAdaptersByIndex) {
    AdapterTable table;
    AdapterSelector selector;
    Log log;
    RefreshAdapters(twoAdapters(), "Toutes les cartes", table, selector, log);
    EXPECT_EQ(selector.text, "Toutes les cartes");
    EXPECT_TRUE(table.selectsAllAdapters(selector.selectedIndex));
}

TEST(AdapterTable, LogsTheAdaptersInOrder) {
    AdapterTable table;
    AdapterSelector selector;
    Log log;
    StartSockets(log);
    StartAdapters(twoAdapters(), "Test OS", kAllNetCard, table, selector, log);
    const std::vector<std::string> expectedStart = {
        "wVersionRequested - ( 101 )\n", "WinVersion[Test OS]\n", "NetCard_InfoLen[1280]\n",
        "GetAdaptersInfo SUCCESS\n", "====================================\n", "netCardNum[1]\n",
        "AdapterName[eth1]\n", "Description[eth1 driver]\n", "Type[ETHERNET]\n", "MAC[00-1A-2B-3C-4D-5E]",
        "DhcpServer[N/A]\n", "IpAddressList:\n", "IPnumPerNetCard[1]\n", "IpAddress[192.168.1.10]\n",
        "IpMask[255.255.255.0]\n", "Gateway[192.168.1.1]\n", "NetCard_Addr[0][192.168.1.10]\n",
        "====================================\n", "====================================\n", "netCardNum[2]\n",
        "AdapterName[wlan0]\n", "Description[wlan0 driver]\n",
        // a wireless adapter logs no type line
        "MAC[00-1A-2B-3C-4D-5E]"};
    const auto entries = log.entries();
    ASSERT_GE(entries.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + expectedStart.size()),
              expectedStart);
    EXPECT_TRUE(log.contains("NetCard_Addr[2][172.16.0.3]\n"));
    EXPECT_TRUE(log.contains("IPnumPerNetCard[2]\n"));
    EXPECT_TRUE(log.contains("AddrCount(3)\n"));
    EXPECT_TRUE(log.contains("NetCard_Addr[2](172.16.0.3)\n"));
}

TEST(AdapterTable, FailuresLeaveOnlyAllNetCard) {
    struct Case {
        int error;
        const char* line;
    };
    for (const Case& c : {Case{kAdapterQueryNotSupported, "GetAdaptersInfo NOT_SUPPORTED\n"},
                          Case{kAdapterQueryBufferOverflow, "GetAdaptersInfo BUFFER_OVERFLOW\n"},
                          Case{kAdapterQueryNoData, "GetAdaptersInfo NO_DATA\n"}, Case{-1, nullptr}}) {
        AdapterQuery query = twoAdapters();
        query.error = c.error;
        AdapterTable table;
        AdapterSelector selector;
        Log log;
        StartAdapters(query, "", kAllNetCard, table, selector, log);
        EXPECT_EQ(table.count(), 0);
        EXPECT_EQ(selector.items, std::vector<std::string>{"All NetCard"});
        EXPECT_EQ(selector.selectedIndex, 0);
        EXPECT_TRUE(table.selectsAllAdapters(selector.selectedIndex));
        EXPECT_FALSE(log.contains("SUCCESS"));
        if (c.line != nullptr) {
            EXPECT_TRUE(log.contains(c.line));
        }
    }
}

TEST(AdapterTable, TakesAtMost127Addresses) {
    AdapterQuery query;
    std::vector<AdapterAddress> addresses;
    for (int i = 0; i < 200; ++i) {
        addresses.push_back(
            {"10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1), "255.0.0.0"});
    }
    query.adapters = {adapter("eth0", kAdapterEthernet, addresses)};
    AdapterTable table;
    Log log;
    EnumerateAdapters(query, table, log);
    EXPECT_EQ(table.count(), kMaxAdapterAddresses);
    EXPECT_EQ(table.entry(127), "All NetCard");
    EXPECT_FALSE(log.contains("NetCard_Addr[127]["));
}

TEST(PlatformAdapters, MapsLinuxInterfaceTypesAndRoutes) {
    struct Case {
        int linuxType;
        bool wireless;
        int expected;
    };
    for (const Case& c : {Case{1, false, kAdapterEthernet}, Case{1, true, kAdapterWireless},
                          Case{772, false, kAdapterLoopback}, Case{512, false, kAdapterPpp},
                          Case{256, false, kAdapterSlip}, Case{774, false, kAdapterFddi},
                          Case{800, false, kAdapterTokenRing}, Case{65534, false, kAdapterOther}}) {
        EXPECT_EQ(AdapterTypeFromLinux(c.linuxType, c.wireless), c.expected) << c.linuxType;
    }
    const std::string routes =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t0002000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t0102000A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    EXPECT_EQ(GatewayFromRouteTable(routes, "eth0"), "10.0.2.1");
    EXPECT_EQ(GatewayFromRouteTable(routes, "eth1"), "0.0.0.0");
    EXPECT_EQ(GatewayFromRouteTable("garbage", "eth0"), "0.0.0.0");
}

}  // namespace
}  // namespace nodequest
