#include "deviceops/onvif_replies.h"

#include "discovery/soap_xml.h"
#include "discovery/ws_username_token.h"

namespace nodequest {
namespace {

constexpr std::size_t kTextCap = 256;  // a device name or version longer than this is cut

std::string bounded(std::string text) {
    if (text.size() > kTextCap) {
        text.resize(kTextCap);
    }
    return text;
}

// The body's answer element, or the reason there is none (a fault's text, or what is missing).
template <typename Value>
pugi::xml_node answerElement(const SoapDocument& document, std::string_view ns, std::string_view name,
                             OnvifReply<Value>& reply) {
    if (!document) {
        reply.error = document.error;
        return {};
    }
    const pugi::xml_node body = document.body();
    if (const pugi::xml_node fault = ChildElement(body, soap_ns::kEnvelope, "Fault")) {
        reply.fault = true;
        const pugi::xml_node reason = ChildElement(fault, soap_ns::kEnvelope, "Reason");
        std::string text = ChildText(reason, soap_ns::kEnvelope, "Text");
        if (text.empty()) {
            const pugi::xml_node code = ChildElement(fault, soap_ns::kEnvelope, "Code");
            text = ChildText(ChildElement(code, soap_ns::kEnvelope, "Subcode"), soap_ns::kEnvelope, "Value");
        }
        reply.error = bounded(text.empty() ? "SOAP fault" : text);
        return {};
    }
    const pugi::xml_node answer = ChildElement(body, ns, name);
    if (!answer) {
        reply.error = body ? "no " + std::string(name) + " in the reply" : "not a SOAP 1.2 envelope";
    }
    return answer;
}

int schemaNumber(const pugi::xml_node& parent, std::string_view name) {
    const std::string text = ChildText(parent, soap_ns::kSchema, name);
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoi(text);
}

std::optional<std::int64_t> dateTimeSeconds(const pugi::xml_node& dateTime) {
    const pugi::xml_node date = ChildElement(dateTime, soap_ns::kSchema, "Date");
    const pugi::xml_node time = ChildElement(dateTime, soap_ns::kSchema, "Time");
    const int year = schemaNumber(date, "Year");
    const int month = schemaNumber(date, "Month");
    const int day = schemaNumber(date, "Day");
    const int hour = schemaNumber(time, "Hour");
    const int minute = schemaNumber(time, "Minute");
    const int second = schemaNumber(time, "Second");
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 60) {
        return std::nullopt;
    }
    return UtcSeconds(year, month, day, hour, minute, second);
}

}  // namespace

OnvifReply<CameraClock> ParseSystemDateAndTime(std::string_view body) {
    OnvifReply<CameraClock> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        answerElement(document, soap_ns::kDevice, "GetSystemDateAndTimeResponse", reply);
    if (!answer) {
        return reply;
    }
    const pugi::xml_node system = ChildElement(answer, soap_ns::kDevice, "SystemDateAndTime");
    const std::optional<std::int64_t> utc =
        dateTimeSeconds(ChildElement(system, soap_ns::kSchema, "UTCDateTime"));
    if (!utc) {
        reply.error = "no valid UTCDateTime in the reply";
        return reply;
    }
    CameraClock clock;
    clock.utc = *utc;
    clock.timeZone =
        bounded(ChildText(ChildElement(system, soap_ns::kSchema, "TimeZone"), soap_ns::kSchema, "TZ"));
    clock.daylightSavings = ChildText(system, soap_ns::kSchema, "DaylightSavings") == "true";
    clock.ntp = ChildText(system, soap_ns::kSchema, "DateTimeType") == "NTP";
    reply.value = clock;
    return reply;
}

OnvifReply<DeviceInformation> ParseDeviceInformation(std::string_view body) {
    OnvifReply<DeviceInformation> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        answerElement(document, soap_ns::kDevice, "GetDeviceInformationResponse", reply);
    if (!answer) {
        return reply;
    }
    const auto text = [&](std::string_view name) {
        return bounded(ChildText(answer, soap_ns::kDevice, name));
    };
    reply.value = DeviceInformation{text("Manufacturer"), text("Model"), text("FirmwareVersion"),
                                    text("SerialNumber"), text("HardwareId")};
    return reply;
}

}  // namespace nodequest
