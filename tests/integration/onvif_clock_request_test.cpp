// How a simulated camera reads the clock requests: what this tool sends, what another client sends, and
// what it refuses.
#include "sim/onvif_clock_request.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "deviceops/onvif_clock_requests.h"
#include "deviceops/onvif_session.h"
#include "discovery/soap_xml.h"
#include "discovery/ws_username_token.h"
#include "sim/onvif_fleet.h"

namespace nodequest::sim {
namespace {

// Reads the first element of the body as the camera does.
struct Request {
    // Wraps the body in a SOAP request envelope with an empty header and parses it, so the reader
    // sees what a camera would receive.
    explicit Request(const std::string& body) : document(ParseSoap(SoapRequestEnvelope({}, body))) {}
    // The operation element, such as SetNTP, is the body's first child.
    pugi::xml_node operation() const { return document.body().first_child(); }
    SoapDocument document;
};

TEST(OnvifClockRequest, ReadsWhatThisToolSends) {
    const std::int64_t utc = UtcSeconds(2027, 1, 2, 3, 4, 5);
    RequestFault fault;
    // A manual set carries the UTC time, the POSIX zone and the daylight flag.
    const Request manual(SetSystemDateAndTimeBody({false, utc, "EST5EDT", true}));
    const std::optional<ClockSetRequest> read = ReadClockSetRequest(manual.operation(), fault);
    ASSERT_TRUE(read) << fault.text;
    EXPECT_FALSE(read->ntp);
    EXPECT_EQ(read->utc, utc);
    EXPECT_EQ(read->timeZone, "EST5EDT");
    EXPECT_TRUE(read->daylightSavings);

    // With NTP chosen no time and no zone travel, so both read back empty.
    const Request ntp(SetSystemDateAndTimeBody({true, utc, std::nullopt, false}));
    const std::optional<ClockSetRequest> readNtp = ReadClockSetRequest(ntp.operation(), fault);
    ASSERT_TRUE(readNtp) << fault.text;
    EXPECT_TRUE(readNtp->ntp);
    EXPECT_FALSE(readNtp->utc);
    EXPECT_FALSE(readNtp->timeZone);

    // Both server kinds, an IPv4 address and a DNS name, must come through building and reading
    // the SetNTP body unchanged.
    for (const std::string server : {"10.1.2.3", "ntp.example.com"}) {
        const Request setNtp(SetNtpBody(*ParseNtpServer(server)));
        EXPECT_EQ(ReadNtpRequest(setNtp.operation(), fault), server);
    }
}

TEST(OnvifClockRequest, ReadsAnotherClientsDefaultNamespacesAndUnpaddedNumbers) {
    // Namespaces are defaults on each element instead of prefixes, and numbers have no leading
    // zeros (7, 5, 0, 2, 9); the reader must still get the same time.
    const Request request(
        R"(<SetSystemDateAndTime xmlns="http://www.onvif.org/ver10/device/wsdl"><DateTimeType>Manual</DateTimeType>)"
        R"(<DaylightSavings>false</DaylightSavings><TimeZone><TZ xmlns="http://www.onvif.org/ver10/schema">UTC0</TZ>)"
        R"(</TimeZone><UTCDateTime><Time xmlns="http://www.onvif.org/ver10/schema"><Hour>7</Hour><Minute>5</Minute>)"
        R"(<Second>0</Second></Time><Date xmlns="http://www.onvif.org/ver10/schema"><Year>2026</Year><Month>2</Month>)"
        R"(<Day>9</Day></Date></UTCDateTime></SetSystemDateAndTime>)");
    RequestFault fault;
    const std::optional<ClockSetRequest> read = ReadClockSetRequest(request.operation(), fault);
    ASSERT_TRUE(read) << fault.text;
    EXPECT_EQ(read->utc, UtcSeconds(2026, 2, 9, 7, 5, 0));
    EXPECT_EQ(read->timeZone, "UTC0");
}

TEST(OnvifClockRequest, RefusesBrokenRequestsWithTheFaultACameraGives) {
    // An hour of 25 makes this otherwise complete time impossible.
    const std::string tt =
        "<tt:Time><tt:Hour>25</tt:Hour><tt:Minute>0</tt:Minute><tt:Second>0</tt:Second></tt:Time>"
        "<tt:Date><tt:Year>2026</tt:Year><tt:Month>1</tt:Month><tt:Day>1</tt:Day></tt:Date>";
    // Each broken body with the subcode a camera gives: a missing or unknown DateTimeType, a
    // daylight flag that isn't true or false, a zone that isn't a POSIX rule, an impossible time,
    // and SetNTP with no manual server, a DNS type holding an IPv4 address, a 300-character DNS
    // name or a FromDHCP that isn't a boolean.
    const struct {
        std::string body;
        const char* subcode;
    } cases[] = {
        {"<tds:SetSystemDateAndTime/>", "InvalidArgVal"},
        {"<tds:SetSystemDateAndTime><tds:DateTimeType>Radio</tds:DateTimeType></tds:SetSystemDateAndTime>",
         "InvalidArgVal"},
        {"<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType><tds:DaylightSavings>maybe"
         "</tds:DaylightSavings></tds:SetSystemDateAndTime>",
         "InvalidArgVal"},
        {"<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType><tds:DaylightSavings>false"
         "</tds:DaylightSavings><tds:TimeZone><tt:TZ>Europe/Berlin</tt:TZ></tds:TimeZone></"
         "tds:SetSystemDateAndTime>",
         "InvalidTimeZone"},
        {"<tds:SetSystemDateAndTime><tds:DateTimeType>Manual</tds:DateTimeType><tds:DaylightSavings>false"
         "</tds:DaylightSavings><tds:UTCDateTime>" +
             tt + "</tds:UTCDateTime></tds:SetSystemDateAndTime>",
         "InvalidDateTime"},
        {"<tds:SetNTP><tds:FromDHCP>false</tds:FromDHCP></tds:SetNTP>", "InvalidArgVal"},
        {"<tds:SetNTP><tds:FromDHCP>false</tds:FromDHCP><tds:NTPManual><tt:Type>DNS</tt:Type>"
         "<tt:IPv4Address>10.0.0.1</tt:IPv4Address></tds:NTPManual></tds:SetNTP>",
         "InvalidArgVal"},
        {"<tds:SetNTP><tds:FromDHCP>false</tds:FromDHCP><tds:NTPManual><tt:Type>DNS</tt:Type><tt:DNSname>" +
             std::string(300, 'n') + "</tt:DNSname></tds:NTPManual></tds:SetNTP>",
         "InvalidArgVal"},
        {"<tds:SetNTP><tds:FromDHCP>yes</tds:FromDHCP></tds:SetNTP>", "InvalidArgVal"},
    };
    for (const auto& each : cases) {
        const Request request(each.body);
        RequestFault fault;
        // Dispatch goes by the operation's local name, so its prefix doesn't matter.
        const bool read = LocalNameOf(request.operation()) == "SetNTP"
                              ? ReadNtpRequest(request.operation(), fault).has_value()
                              : ReadClockSetRequest(request.operation(), fault).has_value();
        EXPECT_FALSE(read) << each.body;
        EXPECT_EQ(fault.subcode, each.subcode) << each.body;
        // Each refusal must carry readable text besides its subcode.
        EXPECT_FALSE(fault.text.empty());
    }
    RequestFault fault;
    const Request fromDhcp("<tds:SetNTP><tds:FromDHCP>true</tds:FromDHCP></tds:SetNTP>");
    // Taking the server from DHCP is accepted and reads as an empty server name.
    EXPECT_EQ(ReadNtpRequest(fromDhcp.operation(), fault), "");
}

TEST(OnvifClockRequest, TheFleetFileSetsTheClockOptionsAndOlderEntriesKeepTheDefaults) {
    OnvifSimCamera camera;
    std::string error;
    ASSERT_TRUE(ReadOnvifCamera(
        nlohmann::json::parse(R"({"address": "10.0.0.7", "clockOffsetSeconds": -7200, "clockDriftPpm": 250,
                                  "timeZone": "CET-1CEST,M3.5.0,M10.5.0/3", "ignoresTimeSet": true})"),
        camera, error))
        << error;
    EXPECT_EQ(camera.clockOffsetSeconds, -7200);
    EXPECT_EQ(camera.clockDriftPpm, 250);
    EXPECT_EQ(camera.timeZone, "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_TRUE(camera.ignoresTimeSet);

    // Reading into the same camera again: keys absent from this entry fall back to their defaults
    // instead of keeping the earlier entry's values.
    ASSERT_TRUE(ReadOnvifCamera(nlohmann::json::parse(R"({"address": "10.0.0.8", "clockOffsetSeconds": 5})"),
                                camera, error));
    EXPECT_EQ(camera.clockDriftPpm, 0);
    EXPECT_EQ(camera.timeZone, "UTC0");
    EXPECT_FALSE(camera.ignoresTimeSet);

    // A value of the wrong JSON type is refused for each option: a string for the flag, a fraction
    // for the whole-number drift, a number for the zone.
    for (const char* wrong :
         {R"({"address": "10.0.0.9", "ignoresTimeSet": "yes"})",
          R"({"address": "10.0.0.9", "clockDriftPpm": 1.5})", R"({"address": "10.0.0.9", "timeZone": 1})"}) {
        EXPECT_FALSE(ReadOnvifCamera(nlohmann::json::parse(wrong), camera, error)) << wrong;
        EXPECT_NE(error.find("wrong kind"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace nodequest::sim
