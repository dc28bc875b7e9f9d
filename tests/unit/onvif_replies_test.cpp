/*
 * Tests the device reply parsers ParseSystemDateAndTime, ParseDeviceInformation and
 * ParseAcknowledgement. Each returns an OnvifReply holding either a value, or an error with a flag
 * telling whether the device sent a SOAP fault. The bodies are wrapped in a SOAP 1.2 envelope
 * using the usual prefixes, except in cases that test a reply which is no envelope at all.
 */
#include "deviceops/onvif_replies.h"

#include <gtest/gtest.h>

#include "discovery/ws_username_token.h"

namespace nodequest {
namespace {

std::string Envelope(const std::string& body) {
    return R"(<?xml version="1.0"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="http://www.w3.org/2003/05/soap-envelope"
        xmlns:tds="http://www.onvif.org/ver10/device/wsdl" xmlns:tt="http://www.onvif.org/ver10/schema"
        xmlns:ter="http://www.onvif.org/ver10/error"><SOAP-ENV:Body>)" +
           body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// UTC 06:05:09 and local 14:05:09, both on 2026-12-13. Minutes are written once zero-padded and
// once unpadded.
const char* const kClock = R"(<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime>
    <tt:DateTimeType>NTP</tt:DateTimeType><tt:DaylightSavings>true</tt:DaylightSavings>
    <tt:TimeZone><tt:TZ>CST-8</tt:TZ></tt:TimeZone>
    <tt:UTCDateTime><tt:Time><tt:Hour>6</tt:Hour><tt:Minute>05</tt:Minute><tt:Second>9</tt:Second></tt:Time>
    <tt:Date><tt:Year>2026</tt:Year><tt:Month>12</tt:Month><tt:Day>13</tt:Day></tt:Date></tt:UTCDateTime>
    <tt:LocalDateTime><tt:Time><tt:Hour>14</tt:Hour><tt:Minute>5</tt:Minute><tt:Second>9</tt:Second></tt:Time>
    <tt:Date><tt:Year>2026</tt:Year><tt:Month>12</tt:Month><tt:Day>13</tt:Day></tt:Date></tt:LocalDateTime>
    </tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>)";

TEST(OnvifReplies, ReadsTheClockFromUtcDateTime) {
    // The parsed time must equal the UTC fields, not the local ones, and the zone, daylight flag
    // and NTP type are carried along.
    const OnvifReply<CameraClock> reply = ParseSystemDateAndTime(Envelope(kClock));
    ASSERT_TRUE(reply.value) << reply.error;
    EXPECT_EQ(reply.value->utc, UtcSeconds(2026, 12, 13, 6, 5, 9));
    EXPECT_EQ(reply.value->timeZone, "CST-8");
    EXPECT_TRUE(reply.value->daylightSavings);
    EXPECT_TRUE(reply.value->ntp);
}

TEST(OnvifReplies, ReadsDeviceInformationAndCutsOverlongTexts) {
    // The &amp; is decoded, the spaces around the firmware are trimmed, and the 5000-character
    // serial is cut to 256.
    const OnvifReply<DeviceInformation> reply = ParseDeviceInformation(
        Envelope("<tds:GetDeviceInformationResponse><tds:Manufacturer>Acme &amp; "
                 "Co</tds:Manufacturer><tds:Model>AC-100"
                 "</tds:Model><tds:FirmwareVersion> 2.4.1 </tds:FirmwareVersion><tds:SerialNumber>" +
                 std::string(5000, 'S') +
                 "</tds:SerialNumber><tds:HardwareId>7</tds:HardwareId></tds:GetDeviceInformationResponse>"));
    ASSERT_TRUE(reply.value) << reply.error;
    EXPECT_EQ(reply.value->manufacturer, "Acme & Co");
    EXPECT_EQ(reply.value->model, "AC-100");
    EXPECT_EQ(reply.value->firmware, "2.4.1");
    EXPECT_EQ(reply.value->serial.size(), 256u);
    EXPECT_EQ(reply.value->hardwareId, "7");
}

// A fault with a Reason yields the Reason text. A fault without one yields its subcode value.
// Another element, HTML, broken XML and a 70000-byte reply each have their own reason and fault
// false.
TEST(OnvifReplies, FaultsAndBrokenRepliesGiveTheirReason) {
    const struct {
        std::string body;
        bool fault;
        const char* error;
    } cases[] = {
        {Envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</"
                  "SOAP-ENV:Value><SOAP-ENV:Subcode>"
                  "<SOAP-ENV:Value>ter:NotAuthorized</SOAP-ENV:Value></SOAP-ENV:Subcode></"
                  "SOAP-ENV:Code><SOAP-ENV:Reason>"
                  "<SOAP-ENV:Text xml:lang=\"en\">Sender not "
                  "Authorized</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>"),
         true, "Sender not Authorized"},
        {Envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</"
                  "SOAP-ENV:Value><SOAP-ENV:Subcode>"
                  "<SOAP-ENV:Value>ter:NotAuthorized</SOAP-ENV:Value></SOAP-ENV:Subcode></SOAP-ENV:Code></"
                  "SOAP-ENV:Fault>"),
         true, "ter:NotAuthorized"},
        {Envelope("<tds:Other/>"), false, "no GetDeviceInformationResponse in the reply"},
        {"<html><body>401 Unauthorized</body></html>", false, "not a SOAP 1.2 envelope"},
        {"<a><b>", false, "not well-formed XML"},
        {std::string(70000, ' '), false, "reply larger than"},
    };
    for (const auto& c : cases) {
        const OnvifReply<DeviceInformation> reply = ParseDeviceInformation(c.body);
        EXPECT_FALSE(reply.value);
        EXPECT_EQ(reply.fault, c.fault) << c.error;
        // Only the start of the reason is compared, so a reason may go on with detail such as a
        // size.
        EXPECT_EQ(reply.error.rfind(c.error, 0), 0u) << reply.error;
    }
}

TEST(OnvifReplies, AClockWithoutAValidUtcTimeIsNoClock) {
    // Two bodies are tried: an empty SystemDateAndTime, and a copy of kClock with the month set to
    // 13. The first "<tt:Month>12" found is the one inside UTCDateTime, and its 12 characters are
    // replaced.
    for (const std::string body :
         {std::string("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime/></"
                      "tds:GetSystemDateAndTimeResponse>"),
          std::string(kClock).replace(std::string(kClock).find("<tt:Month>12"), 12, "<tt:Month>13")}) {
        const OnvifReply<CameraClock> reply = ParseSystemDateAndTime(Envelope(body));
        EXPECT_FALSE(reply.value);
        // An absent time and an impossible date give the same reason.
        EXPECT_EQ(reply.error, "no valid UTCDateTime in the reply");
    }
}

// A reply counts as an acknowledgement when it holds the named element in the device namespace,
// whether empty or with text. Cases with a nullptr reason only need some reason. These are an
// empty body, 100 unclosed tags, and a valid acknowledgement after 70 KiB of spaces, which the
// test still expects to be refused.
TEST(OnvifReplies, AnAcknowledgementIsItsEmptyAnswerOrTheReasonThereIsNone) {
    const struct {
        std::string body;
        bool done;
        bool fault;
        const char* error;
    } cases[] = {
        {Envelope("<tds:SetNTPResponse/>"), true, false, ""},
        {Envelope("<tds:SetNTPResponse>extra</tds:SetNTPResponse>"), true, false, ""},
        {Envelope("<tds:SetSystemDateAndTimeResponse/>"), false, false, "no SetNTPResponse in the reply"},
        {Envelope("<tt:SetNTPResponse/>"), false, false, "no SetNTPResponse in the reply"},
        {Envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>"
                  "<SOAP-ENV:Subcode><SOAP-ENV:Value>ter:InvalidArgVal</SOAP-ENV:Value></SOAP-ENV:Subcode>"
                  "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text>Bad NTP server</SOAP-ENV:Text>"
                  "</SOAP-ENV:Reason></SOAP-ENV:Fault>"),
         false, true, "Bad NTP server"},
        {"<html>busy</html>", false, false, "not a SOAP 1.2 envelope"},
        {"", false, false, nullptr},
        {Envelope(std::string(100, '<') + "a"), false, false, nullptr},
        {Envelope(std::string(70 * 1024, ' ') + "<tds:SetNTPResponse/>"), false, false, nullptr},
    };
    for (const auto& each : cases) {
        const OnvifReply<bool> reply = ParseAcknowledgement(each.body, "SetNTPResponse");
        // Bodies are cut to 300 characters in messages, so a 70 KiB case does not flood the
        // output.
        EXPECT_EQ(reply.value.has_value(), each.done) << each.body.substr(0, 300);
        EXPECT_EQ(reply.fault, each.fault) << each.body.substr(0, 300);
        if (each.error != nullptr) {
            EXPECT_EQ(reply.error, each.error);
        } else {
            EXPECT_FALSE(reply.error.empty()) << "a reason for " << each.body.substr(0, 300);
        }
    }
}

}  // namespace
}  // namespace nodequest
