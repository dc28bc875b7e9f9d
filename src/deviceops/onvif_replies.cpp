#include "deviceops/onvif_replies.h"

#include "discovery/onvif_date_time.h"
#include "discovery/soap_xml.h"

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
        OnvifDateTimeSeconds(ChildElement(system, soap_ns::kSchema, "UTCDateTime"));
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

OnvifReply<std::vector<OnvifUser>> ParseUsers(std::string_view body) {
    OnvifReply<std::vector<OnvifUser>> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer = answerElement(document, soap_ns::kDevice, "GetUsersResponse", reply);
    if (!answer) {
        return reply;
    }
    std::vector<OnvifUser> users;
    for (const pugi::xml_node& user : ChildElements(answer, soap_ns::kDevice, "User")) {
        if (users.size() == kMostOnvifUsers) {
            break;
        }
        OnvifUser account{bounded(ChildText(user, soap_ns::kSchema, "Username")),
                          bounded(ChildText(user, soap_ns::kSchema, "UserLevel"))};
        if (!account.name.empty()) {
            users.push_back(std::move(account));
        }
    }
    reply.value = std::move(users);
    return reply;
}

OnvifReply<bool> ParseAcknowledgement(std::string_view body, std::string_view answerName) {
    OnvifReply<bool> reply;
    const SoapDocument document = ParseSoap(body);
    if (answerElement(document, soap_ns::kDevice, answerName, reply)) {
        reply.value = true;
    }
    return reply;
}

}  // namespace nodequest
