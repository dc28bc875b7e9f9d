#include "discovery/ws_discovery_messages.h"

#include <gtest/gtest.h>

#include <set>

namespace nodequest {
namespace {

TEST(WsDiscoveryMessages, AProbeAsksForExactlyOneNamespaceQualifiedType) {
    const QualifiedName device{std::string(soap_ns::kDevice), "Device"};
    const SoapDocument document = ParseSoap(BuildProbe("urn:uuid:1", device));
    ASSERT_TRUE(document) << document.error;
    EXPECT_EQ(ChildText(document.header(), soap_ns::kAddressing, "MessageID"), "urn:uuid:1");
    EXPECT_EQ(ChildText(document.header(), soap_ns::kAddressing, "Action"), kProbeAction);
    EXPECT_EQ(ChildText(document.header(), soap_ns::kAddressing, "To"), kWsDiscoveryTo);
    const pugi::xml_node types = ChildElement(ChildElement(document.body(), soap_ns::kDiscovery, "Probe"),
                                              soap_ns::kDiscovery, "Types");
    EXPECT_EQ(ResolveQualifiedNames(types, types.child_value()), std::vector<QualifiedName>{device});
}

TEST(WsDiscoveryMessages, TypesKeepTheirUsualPrefixesForRespondersThatCompareText) {
    const struct {
        std::string_view ns;
        const char* types;
    } cases[] = {{soap_ns::kNetworkVideo, "<d:Types>dn:X</d:Types>"},
                 {soap_ns::kDevice, "<d:Types>tds:X</d:Types>"},
                 {soap_ns::kDevicesProfile, "<d:Types>wsdp:X</d:Types>"},
                 {"urn:other", "<d:Types>t:X</d:Types>"}};
    for (const auto& c : cases) {
        EXPECT_NE(BuildProbe("urn:uuid:1", {std::string(c.ns), "X"}).find(c.types), std::string::npos)
            << c.ns;
    }
}

TEST(WsDiscoveryMessages, AResolveNamesTheEndpoint) {
    const SoapDocument document = ParseSoap(BuildResolve("urn:uuid:2", "urn:uuid:a<b"));
    ASSERT_TRUE(document) << document.error;
    EXPECT_EQ(ChildText(document.header(), soap_ns::kAddressing, "Action"), kResolveAction);
    const pugi::xml_node reference =
        ChildElement(ChildElement(document.body(), soap_ns::kDiscovery, "Resolve"), soap_ns::kAddressing,
                     "EndpointReference");
    EXPECT_EQ(ChildText(reference, soap_ns::kAddressing, "Address"), "urn:uuid:a<b");
}

TEST(WsDiscoveryMessages, EveryMessageIdIsANewVersion4Uuid) {
    std::set<std::string> ids;
    for (int index = 0; index < 1000; ++index) {
        const std::string id = NewMessageId();
        ASSERT_EQ(id.size(), 45u) << id;
        EXPECT_EQ(id.substr(0, 9), "urn:uuid:");
        EXPECT_EQ(id[23], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[28]), std::string::npos) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
}  // namespace nodequest
