#include "netconfig/address_plan.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(AddressPlan, ReadsWhatSpreadsheetsExport) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string header = "MAC,IP,Netmask,Gateway,DNS,Label";
    const Case cases[] = {
        {"plain", header + "\n00:1e:00:00:00:01,10.0.0.5,255.255.255.0,10.0.0.1,8.8.8.8,Door\n"},
        {"byte order mark and CRLF",
         "\xEF\xBB\xBF" + header + "\r\n00:1E:00:00:00:01,10.0.0.5,255.255.255.0,10.0.0.1,8.8.8.8,Door\r\n"},
        {"semicolons, other order and case",
         "dns;Label;mac;ip;NETMASK;Gateway\n8.8.8.8;Door;00-1E-00-00-00-01;10.0.0.5;255.255.255.0;10.0.0."
         "1\n"},
        {"quotes and blanks",
         header + "\n\"00:1E:00:00:00:01\", 10.0.0.5 ,\"255.255.255.0\",10.0.0.1,8.8.8.8,\"Door\"\n\n"},
    };
    for (const Case& c : cases) {
        const AddressPlan plan = ReadAddressPlan(c.text);
        ASSERT_EQ(plan.error, "") << c.name;
        ASSERT_EQ(plan.rows.size(), 1u) << c.name;
        const PlanRow& row = plan.rows[0];
        EXPECT_EQ(row.line, 2) << c.name;
        EXPECT_EQ(row.mac, "00:1E:00:00:00:01") << c.name;
        EXPECT_FALSE(row.dhcp) << c.name;
        EXPECT_EQ(row.planned.ip, "10.0.0.5") << c.name;
        EXPECT_EQ(row.planned.netmask, "255.255.255.0") << c.name;
        EXPECT_EQ(row.planned.gateway, "10.0.0.1") << c.name;
        EXPECT_EQ(row.planned.dns, "8.8.8.8") << c.name;
        EXPECT_EQ(plan.extraColumns, std::vector<std::string>{"Label"}) << c.name;
        EXPECT_EQ(row.extras, std::vector<std::string>{"Door"}) << c.name;
    }
}

TEST(AddressPlan, QuotedLabelsKeepSeparatorsAndLineBreaks) {
    const AddressPlan plan = ReadAddressPlan(
        "MAC,IP,Netmask,Gateway,DNS,Label\n"
        "00:1E:00:00:00:01,DHCP,,,,\"Hall, \"\"east\"\"\nupper\"\n"
        "00:1E:00:00:00:02,dhcp,,,,Gate\n");
    ASSERT_EQ(plan.error, "");
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_TRUE(plan.rows[0].dhcp);
    EXPECT_EQ(plan.rows[0].extras[0], "Hall, \"east\"\nupper");
    EXPECT_EQ(plan.rows[1].line, 4);
    EXPECT_TRUE(plan.rows[1].dhcp);
    EXPECT_EQ(plan.rows[1].planned.ip, "");
}

TEST(AddressPlan, ABadRowNamesItsLineAndNothingIsKept) {
    struct Case {
        std::string text;
        int line;
        std::string error;
    };
    const std::string header = "MAC,IP,Netmask,Gateway,DNS\n";
    const std::string good = "00:1E:00:00:00:01,10.0.0.5,255.255.255.0,10.0.0.1,8.8.8.8\n";
    const Case cases[] = {
        {header + good + ",10.0.0.6,255.255.255.0,10.0.0.1,8.8.8.8\n", 3, "the MAC is empty"},
        {header + good + "00:1E:00:00:00,10.0.0.6,255.255.255.0,10.0.0.1,8.8.8.8\n", 3,
         "\"00:1E:00:00:00\" is no MAC address"},
        {header + "00:1E:00:00:00:02,10.0.0.256,255.255.255.0,10.0.0.1,8.8.8.8\n", 2,
         "the IP \"10.0.0.256\" is no IPv4 address"},
        {header + "00:1E:00:00:00:02,,255.255.255.0,10.0.0.1,8.8.8.8\n", 2,
         "the IP is empty (an address or DHCP)"},
        {header + "00:1E:00:00:00:02,10.0.0.6,255.255.255.0,,8.8.8.8\n", 2, "the Gateway is empty"},
        {header + "00:1E:00:00:00:02,10.0.0.6,255.255.255.0,10.0.0.1,dns.example\n", 2,
         "the DNS \"dns.example\" is no IPv4 address"},
        {header + good + "00:1E:00:00:00:02,10.0.0.6,255.255.255.0,10.0.0.1,8.8.8.8,extra\n", 3,
         "the row has more fields than the header"},
        {"MAC,IP,Netmask,DNS\n" + good, 1, "the header has no Gateway column"},
        {header, 1, "the plan lists no device"},
        {"", 1, "the plan is empty"},
    };
    for (const Case& c : cases) {
        const AddressPlan plan = ReadAddressPlan(c.text);
        EXPECT_EQ(plan.error, c.error) << c.text;
        EXPECT_EQ(plan.errorLine, c.line) << c.text;
        EXPECT_TRUE(plan.rows.empty()) << c.text;
    }
    const AddressPlan unclosed = ReadAddressPlan(header + good + "\"00:1E:00:00:00:02,DHCP,,,\n");
    EXPECT_NE(unclosed.error, "");
    EXPECT_EQ(unclosed.errorLine, 3);
    EXPECT_TRUE(unclosed.rows.empty());
}

TEST(AddressPlan, PaddedEmptyFieldsAreNoExtraFields) {
    const AddressPlan plan = ReadAddressPlan("MAC;IP;Netmask;Gateway;DNS\n00:1E:00:00:00:01;DHCP;;;;;;\n");
    EXPECT_EQ(plan.error, "");
    EXPECT_EQ(plan.rows.size(), 1u);
}

TEST(AddressPlan, RowsBeyondTheLimitAreRefused) {
    std::string text = "MAC,IP,Netmask,Gateway,DNS\n";
    for (std::size_t row = 0; row <= kAddressPlanRowLimit; ++row) {
        text += "00:1E:00:00:00:01,DHCP,,,\n";
    }
    const AddressPlan plan = ReadAddressPlan(text);
    EXPECT_EQ(plan.errorLine, static_cast<int>(kAddressPlanRowLimit) + 2);
    EXPECT_TRUE(plan.rows.empty());
}

TEST(CanonicalMac, AcceptsColonsOrDashesInEitherCase) {
    EXPECT_EQ(CanonicalMac("00-1e-aB:00:00:0f"), "00:1E:AB:00:00:0F");
    for (const char* bad :
         {"", "00:1E:AB:00:00", "00:1E:AB:00:00:0G", "001E.AB00.000F.", "00:1E:AB:00:00:0F:"}) {
        EXPECT_EQ(CanonicalMac(bad), "") << bad;
    }
}

}  // namespace
}  // namespace nodequest
