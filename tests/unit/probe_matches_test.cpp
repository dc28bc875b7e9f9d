#include "discovery/probe_matches.h"

#include <gtest/gtest.h>

#include <string>

namespace nodequest {
namespace {

// Two cameras in one datagram, written with prefixes of the device's own choosing.
constexpr const char* kTwoMatches = R"(<?xml version="1.0"?>
<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://www.w3.org/2003/05/soap-envelope"
    xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing"
    xmlns:wsdd="http://schemas.xmlsoap.org/ws/2005/04/discovery"
    xmlns:tdn="http://www.onvif.org/ver10/network/wsdl" xmlns:tds="http://www.onvif.org/ver10/device/wsdl">
 <SOAP-ENV:Header><wsa:MessageID>urn:uuid:answer</wsa:MessageID><wsa:RelatesTo>urn:uuid:probe</wsa:RelatesTo>
 </SOAP-ENV:Header>
 <SOAP-ENV:Body><wsdd:ProbeMatches>
  <wsdd:ProbeMatch>
   <wsa:EndpointReference><wsa:Address>urn:uuid:cam-1</wsa:Address></wsa:EndpointReference>
   <wsdd:Types>tdn:NetworkVideoTransmitter tds:Device</wsdd:Types>
   <wsdd:Scopes> onvif://www.onvif.org/name/Lobby%20Cam
      onvif://www.onvif.org/hardware/X1 </wsdd:Scopes>
   <wsdd:XAddrs>http://[fe80::1]/onvif/device_service http://10.0.0.5/onvif/device_service</wsdd:XAddrs>
   <wsdd:MetadataVersion>7</wsdd:MetadataVersion>
  </wsdd:ProbeMatch>
  <wsdd:ProbeMatch xmlns:x="http://www.onvif.org/ver10/network/wsdl">
   <wsa:EndpointReference><wsa:Address>urn:uuid:cam-2</wsa:Address></wsa:EndpointReference>
   <wsdd:Types>x:NetworkVideoTransmitter</wsdd:Types>
  </wsdd:ProbeMatch>
  <wsdd:ProbeMatch><wsdd:Types>tds:Device</wsdd:Types></wsdd:ProbeMatch>
 </wsdd:ProbeMatches></SOAP-ENV:Body></SOAP-ENV:Envelope>)";

TEST(ProbeMatches, ReadsEveryMatchOfOneDatagramWhateverThePrefixes) {
    const std::optional<DiscoveryAnswer> answer = ParseDiscoveryAnswer(kTwoMatches);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->resolve);
    EXPECT_EQ(answer->messageId, "urn:uuid:answer");
    EXPECT_EQ(answer->relatesTo, "urn:uuid:probe");
    ASSERT_EQ(answer->matches.size(), 2u) << "the match without an endpoint is left out";

    const DiscoveryMatch& first = answer->matches[0];
    EXPECT_EQ(first.endpoint, "urn:uuid:cam-1");
    EXPECT_EQ(first.types, (std::vector<QualifiedName>{
                               {"http://www.onvif.org/ver10/network/wsdl", "NetworkVideoTransmitter"},
                               {"http://www.onvif.org/ver10/device/wsdl", "Device"}}));
    EXPECT_EQ(first.scopes, (std::vector<std::string>{"onvif://www.onvif.org/name/Lobby%20Cam",
                                                      "onvif://www.onvif.org/hardware/X1"}));
    EXPECT_EQ(first.xaddrs, (std::vector<std::string>{"http://[fe80::1]/onvif/device_service",
                                                      "http://10.0.0.5/onvif/device_service"}));
    EXPECT_EQ(first.metadataVersion, 7u);

    const DiscoveryMatch& second = answer->matches[1];
    EXPECT_EQ(second.endpoint, "urn:uuid:cam-2");
    ASSERT_EQ(second.types.size(), 1u);
    EXPECT_EQ(second.types[0].ns, "http://www.onvif.org/ver10/network/wsdl")
        << "declared on the match itself";
    EXPECT_TRUE(second.xaddrs.empty());
    EXPECT_TRUE(second.scopes.empty());
}

TEST(ProbeMatches, ReadsAResolveMatch) {
    const std::optional<DiscoveryAnswer> answer = ParseDiscoveryAnswer(
        R"(<Envelope xmlns="http://www.w3.org/2003/05/soap-envelope"><Header>
        <RelatesTo xmlns="http://schemas.xmlsoap.org/ws/2004/08/addressing">urn:uuid:resolve</RelatesTo></Header>
        <Body><ResolveMatches xmlns="http://schemas.xmlsoap.org/ws/2005/04/discovery"><ResolveMatch>
        <EndpointReference xmlns="http://schemas.xmlsoap.org/ws/2004/08/addressing">
        <Address>urn:uuid:host</Address></EndpointReference>
        <XAddrs>http://10.0.0.9:5357/host</XAddrs></ResolveMatch></ResolveMatches></Body></Envelope>)");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->resolve);
    EXPECT_EQ(answer->relatesTo, "urn:uuid:resolve");
    ASSERT_EQ(answer->matches.size(), 1u);
    EXPECT_EQ(answer->matches[0].endpoint, "urn:uuid:host");
    EXPECT_EQ(answer->matches[0].xaddrs, std::vector<std::string>{"http://10.0.0.9:5357/host"});
}

std::string nested(int depth) {
    std::string text = R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Body>)";
    for (int level = 0; level < depth; ++level) {
        text += "<a>";
    }
    for (int level = 0; level < depth; ++level) {
        text += "</a>";
    }
    return text + "</s:Body></s:Envelope>";
}

TEST(ProbeMatches, RefusesWhatIsNoAnswerMalformedOversizedOrTooDeep) {
    const std::string oversized = std::string(kTwoMatches).insert(20, std::string(70 * 1024, ' '));
    const std::string cut = std::string(kTwoMatches).substr(0, 600);
    const std::string probe =
        R"(<s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope"><s:Body>
        <d:Probe xmlns:d="http://schemas.xmlsoap.org/ws/2005/04/discovery"/></s:Body></s:Envelope>)";
    const std::string wrongNamespace =
        std::string(kTwoMatches)
            .replace(std::string(kTwoMatches).find("2005/04/discovery"), 17, "2009/01/discovery");
    for (const std::string& text : {oversized, cut, probe, wrongNamespace, nested(10000),
                                    std::string("\0\x01garbage", 9), std::string()}) {
        EXPECT_FALSE(ParseDiscoveryAnswer(text)) << text.substr(0, 80);
    }
}

TEST(ProbeMatches, BoundsTheListsOneMatchMayHold) {
    std::string scopes = std::string(5000, 'x');
    for (int index = 0; index < 100; ++index) {
        scopes += " onvif://www.onvif.org/location/" + std::to_string(index);
    }
    std::string text = kTwoMatches;
    text.replace(text.find(" onvif://www.onvif.org/name"), 1, " " + scopes + " ");
    const std::optional<DiscoveryAnswer> answer = ParseDiscoveryAnswer(text);
    ASSERT_TRUE(answer);
    const std::vector<std::string>& kept = answer->matches[0].scopes;
    ASSERT_EQ(kept.size(), kMaxListItems);
    EXPECT_EQ(kept.front(), "onvif://www.onvif.org/location/0") << "the overlong scope is left out";
}

}  // namespace
}  // namespace nodequest
