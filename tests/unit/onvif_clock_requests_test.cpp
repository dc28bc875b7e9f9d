/*
 * Tests that build ONVIF clock requests and check the host text accepted as an NTP server.
 * ParseNtpServer decides whether a text is an IPv4 address or a DNS name, or neither.
 * SetSystemDateAndTimeBody and SetNtpBody build operation bodies. Each body is wrapped by
 * SoapRequestEnvelope with an empty first argument and then parsed back with ParseSoap. The
 * assertions then read the XML the way a device would, by namespace and local name.
 */
#include "deviceops/onvif_clock_requests.h"

#include <gtest/gtest.h>

#include "deviceops/onvif_session.h"
#include "discovery/onvif_date_time.h"
#include "discovery/soap_xml.h"
#include "discovery/ws_username_token.h"

namespace nodequest {
namespace {

// A dotted quad yields dnsName false and a hostname yields true. Refused texts include a
// three-part address, an octet of 256, an empty text, a label that starts or ends with a hyphen,
// an empty label, a trailing dot, a space and markup characters. A 64-character label is refused
// where 63 is accepted, and a single 250-character name is refused.
TEST(OnvifClockRequests, TakesAnIpv4AddressOrADnsNameAsNtpServer) {
    const struct {
        std::string text;
        bool valid;
        bool dnsName;
    } cases[] = {
        {"192.168.1.10", true, false},
        {"pool.ntp.org", true, true},
        {"ntp-1.example.com", true, true},
        {"timeserver", true, true},
        {"1.2.3.example", true, true},
        {"1.2.3", false, false},
        {"256.1.1.1", false, false},
        {"", false, false},
        {"-ntp.example.com", false, false},
        {"ntp-.example.com", false, false},
        {"ntp..example.com", false, false},
        {"ntp.example.com.", false, false},
        {"ntp example.com", false, false},
        {"ntp.example.com<x/>", false, false},
        {std::string(64, 'a') + ".com", false, false},
        {std::string(63, 'a') + ".com", true, true},
        {std::string(250, 'a'), false, false},
    };
    for (const auto& each : cases) {
        const std::optional<NtpServer> server = ParseNtpServer(each.text);
        EXPECT_EQ(server.has_value(), each.valid) << each.text;
        // An accepted server keeps the text exactly as given, with no trimming or case change.
        if (server) {
            EXPECT_EQ(server->host, each.text);
            EXPECT_EQ(server->dnsName, each.dnsName) << each.text;
        }
    }
}

// The request's operation element, read back as the device reads it.
pugi::xml_node Operation(const SoapDocument& document) {
    // The operation element is the first child of the SOAP Body, so each test finds it without
    // knowing its prefix.
    return document.body().first_child();
}

TEST(OnvifClockRequests, AManualSetCarriesTheUtcTimeAndTheZone) {
    // The arguments run year, month, day, hour, minute, second, giving seconds that are compared
    // again after the round trip.
    const std::int64_t utc = UtcSeconds(2026, 3, 5, 7, 8, 9);
    const SoapDocument document = ParseSoap(
        SoapRequestEnvelope({}, SetSystemDateAndTimeBody({false, utc, "CET-1CEST,M3.5.0,M10.5.0/3", true})));
    const pugi::xml_node operation = Operation(document);
    ASSERT_TRUE(IsElement(operation, soap_ns::kDevice, "SetSystemDateAndTime")) << document.error;
    EXPECT_EQ(ChildText(operation, soap_ns::kDevice, "DateTimeType"), "Manual");
    EXPECT_EQ(ChildText(operation, soap_ns::kDevice, "DaylightSavings"), "true");
    EXPECT_EQ(ChildText(ChildElement(operation, soap_ns::kDevice, "TimeZone"), soap_ns::kSchema, "TZ"),
              "CET-1CEST,M3.5.0,M10.5.0/3");
    // OnvifDateTimeSeconds turns the written date and time back into seconds, so equality shows
    // that no field was lost or shifted.
    EXPECT_EQ(OnvifDateTimeSeconds(ChildElement(operation, soap_ns::kDevice, "UTCDateTime")), utc);
    // The schema's order: DateTimeType, DaylightSavings, TimeZone, UTCDateTime.
    std::string order;
    // Local names are joined in document order, each followed by a space, which is why the
    // expected text ends in a space.
    for (const pugi::xml_node& child : operation.children()) {
        order += std::string(LocalNameOf(child)) + " ";
    }
    EXPECT_EQ(order, "DateTimeType DaylightSavings TimeZone UTCDateTime ");
}

TEST(OnvifClockRequests, AnNtpSetOrAKeptZoneLeavesThoseElementsOut) {
    // Choosing NTP with no zone leaves out both TimeZone and UTCDateTime, so the device keeps its
    // zone and takes its time from NTP.
    const SoapDocument ntp =
        ParseSoap(SoapRequestEnvelope({}, SetSystemDateAndTimeBody({true, 0, std::nullopt, false})));
    EXPECT_EQ(ChildText(Operation(ntp), soap_ns::kDevice, "DateTimeType"), "NTP");
    EXPECT_EQ(ChildText(Operation(ntp), soap_ns::kDevice, "DaylightSavings"), "false");
    EXPECT_FALSE(ChildElement(Operation(ntp), soap_ns::kDevice, "TimeZone"));
    EXPECT_FALSE(ChildElement(Operation(ntp), soap_ns::kDevice, "UTCDateTime"));

    // The zone contains angle brackets and still reads back unchanged, so it is escaped as text
    // rather than breaking the document.
    const SoapDocument escaped =
        ParseSoap(SoapRequestEnvelope({}, SetSystemDateAndTimeBody({false, 0, "<+01>-1", false})));
    EXPECT_EQ(
        ChildText(ChildElement(Operation(escaped), soap_ns::kDevice, "TimeZone"), soap_ns::kSchema, "TZ"),
        "<+01>-1");
}

// An IPv4 server is sent with Type IPv4 in IPv4Address, and a DNS name with Type DNS in DNSname.
// FromDHCP is false in both cases.
TEST(OnvifClockRequests, SetNtpNamesTheServerByItsKind) {
    const struct {
        NtpServer server;
        const char* type;
        const char* element;
    } cases[] = {{{"10.0.0.1", false}, "IPv4", "IPv4Address"}, {{"pool.ntp.org", true}, "DNS", "DNSname"}};
    for (const auto& each : cases) {
        const SoapDocument document = ParseSoap(SoapRequestEnvelope({}, SetNtpBody(each.server)));
        const pugi::xml_node operation = Operation(document);
        ASSERT_TRUE(IsElement(operation, soap_ns::kDevice, "SetNTP")) << document.error;
        EXPECT_EQ(ChildText(operation, soap_ns::kDevice, "FromDHCP"), "false");
        const pugi::xml_node manual = ChildElement(operation, soap_ns::kDevice, "NTPManual");
        EXPECT_EQ(ChildText(manual, soap_ns::kSchema, "Type"), each.type);
        // The element name comes from the case, so each kind is checked to carry the host exactly
        // as given.
        EXPECT_EQ(ChildText(manual, soap_ns::kSchema, each.element), each.server.host);
    }
}

}  // namespace
}  // namespace nodequest
