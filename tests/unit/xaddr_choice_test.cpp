#include "discovery/xaddr_choice.h"

#include <gtest/gtest.h>

#include "platform/ipv4.h"

namespace nodequest {
namespace {

std::uint32_t ip(const char* text) {
    return *ParseDottedAddress(text);
}

struct ChoiceCase {
    const char* what;
    std::vector<std::string> xaddrs;
    const char* source;
    const char* chosen;
};

TEST(XAddrChoice, TakesTheFirstHttpAddressOnTheAdapterSubnetElseTheSourceWithItsPortAndPath) {
    const ArrivalAdapter adapter{ip("10.0.0.1"), ip("255.255.255.0")};
    const ChoiceCase cases[] = {
        {"IPv6, link-local and https before the usable one",
         {"http://[fe80::1]/onvif/device_service", "http://169.254.3.4/onvif/device_service",
          "https://10.0.0.5/onvif/device_service", "http://10.0.0.5/onvif/device_service"},
         "10.0.0.5",
         "http://10.0.0.5/onvif/device_service"},
        {"another address of the same subnet is kept as advertised",
         {"http://10.0.0.77:8080/onvif/device_service"},
         "10.0.0.5",
         "http://10.0.0.77:8080/onvif/device_service"},
        {"127.0.0.1 from a camera on the network",
         {"http://127.0.0.1:8000/onvif/device_service"},
         "10.0.0.6",
         "http://10.0.0.6:8000/onvif/device_service"},
        {"an address behind NAT",
         {"http://192.168.1.20:81/onvif/dev?x=1"},
         "10.0.0.7",
         "http://10.0.0.7:81/onvif/dev?x=1"},
        {"only link-local and IPv6: the first IPv4 one lends port and path",
         {"http://[fe80::2]:8899/a", "http://169.254.9.9:8080/onvif/device_service"},
         "10.0.0.8",
         "http://10.0.0.8:8080/onvif/device_service"},
        {"a camera outside the subnet: its own source",
         {"http://172.16.0.9/onvif/device_service"},
         "172.16.0.9",
         "http://172.16.0.9:80/onvif/device_service"},
        {"https only", {"https://10.0.0.5/onvif/device_service"}, "10.0.0.5", ""},
        {"no XAddrs", {}, "10.0.0.5", ""},
        {"garbage", {"not a url", "http://", "http://a b/"}, "10.0.0.5", ""},
    };
    for (const ChoiceCase& entry : cases) {
        EXPECT_EQ(ChooseXAddr(entry.xaddrs, ip(entry.source), adapter), entry.chosen) << entry.what;
    }
}

TEST(XAddrChoice, ALoopbackXAddrIsReachableOnlyWhenTheAnswerCameOverLoopback) {
    const std::vector<std::string> xaddrs = {"http://127.0.0.1:8000/onvif/device_service"};
    EXPECT_EQ(ChooseXAddr(xaddrs, ip("127.0.0.1"), {ip("127.0.0.1"), ip("255.0.0.0")}), xaddrs[0]);
    EXPECT_EQ(ChooseXAddr(xaddrs, ip("10.0.0.3"), {ip("10.0.0.1"), ip("255.0.0.0")}),
              "http://10.0.0.3:8000/onvif/device_service");
}

}  // namespace
}  // namespace nodequest
