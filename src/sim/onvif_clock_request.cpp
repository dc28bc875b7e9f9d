/*
 * Reads the two ONVIF clock-setting operations into plain values, or into a fault.
 * ReadClockSetRequest takes the mode and the daylight-savings flag, plus a POSIX zone rule and a
 * UTC time when their elements are present. ReadNtpRequest takes either DHCP, returned as an empty
 * string, or one manual server name. A failed check fills the caller's RequestFault and returns
 * nullopt, so the caller only wraps that fault in a SOAP answer.
 */
#include "sim/onvif_clock_request.h"

#include "discovery/onvif_date_time.h"
#include "discovery/soap_xml.h"
#include "platform/time_zone_rules.h"

namespace nodequest::sim {
namespace {

// The longest host accepted, in characters; an empty or longer name is refused.
constexpr std::size_t kHostCap = 253;

std::string deviceText(const pugi::xml_node& operation, std::string_view name) {
    return ChildText(operation, soap_ns::kDevice, name);
}

// Accepts four spellings: "true" and "1" set the flag, and "false" and "0" clear it. Any other
// text, such as "yes" or an empty one, returns false and leaves the flag cleared.
bool readFlag(const std::string& text, bool& flag) {
    flag = text == "true" || text == "1";
    return flag || text == "false" || text == "0";
}

}  // namespace

std::optional<ClockSetRequest> ReadClockSetRequest(const pugi::xml_node& operation, RequestFault& fault) {
    ClockSetRequest request;
    const std::string type = deviceText(operation, "DateTimeType");
    if (type != "Manual" && type != "NTP") {
        fault = {"InvalidArgVal", "DateTimeType is neither Manual nor NTP"};
        return std::nullopt;
    }
    request.ntp = type == "NTP";
    if (!readFlag(deviceText(operation, "DaylightSavings"), request.daylightSavings)) {
        fault = {"InvalidArgVal", "DaylightSavings is not a boolean"};
        return std::nullopt;
    }
    // Without a TimeZone element, timeZone stays nullopt and the camera keeps its zone.
    if (const pugi::xml_node zone = ChildElement(operation, soap_ns::kDevice, "TimeZone")) {
        request.timeZone = ChildText(zone, soap_ns::kSchema, "TZ");
        if (!IsPosixTimeZoneRule(*request.timeZone)) {
            fault = {"InvalidTimeZone", "The time zone is not a POSIX rule"};
            return std::nullopt;
        }
    }
    if (const pugi::xml_node dateTime = ChildElement(operation, soap_ns::kDevice, "UTCDateTime")) {
        request.utc = OnvifDateTimeSeconds(dateTime);
        if (!request.utc) {
            fault = {"InvalidDateTime", "The date and time are not valid"};
            return std::nullopt;
        }
    }
    return request;
}

std::optional<std::string> ReadNtpRequest(const pugi::xml_node& operation, RequestFault& fault) {
    bool fromDhcp = false;
    if (!readFlag(deviceText(operation, "FromDHCP"), fromDhcp)) {
        fault = {"InvalidArgVal", "FromDHCP is not a boolean"};
        return std::nullopt;
    }
    if (fromDhcp) {
        return std::string();
    }
    const pugi::xml_node manual = ChildElement(operation, soap_ns::kDevice, "NTPManual");
    const std::string type = ChildText(manual, soap_ns::kSchema, "Type");
    // Type picks which address element is read. An unknown or missing Type yields an empty host,
    // which the check below turns into a fault.
    const std::string host = type == "IPv4"   ? ChildText(manual, soap_ns::kSchema, "IPv4Address")
                             : type == "IPv6" ? ChildText(manual, soap_ns::kSchema, "IPv6Address")
                             : type == "DNS"  ? ChildText(manual, soap_ns::kSchema, "DNSname")
                                              : std::string();
    if (host.empty() || host.size() > kHostCap) {
        fault = {"InvalidArgVal", "No NTP server is named"};
        return std::nullopt;
    }
    return host;
}

}  // namespace nodequest::sim
