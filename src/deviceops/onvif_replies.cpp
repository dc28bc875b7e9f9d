#include "deviceops/onvif_replies.h"

#include "deviceops/onvif_answer.h"
#include "discovery/onvif_date_time.h"
#include "discovery/soap_xml.h"

namespace nodequest {

OnvifReply<CameraClock> ParseSystemDateAndTime(std::string_view body) {
    OnvifReply<CameraClock> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        OnvifAnswerElement(document, soap_ns::kDevice, "GetSystemDateAndTimeResponse", reply);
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
    clock.timeZone = BoundedOnvifText(
        ChildText(ChildElement(system, soap_ns::kSchema, "TimeZone"), soap_ns::kSchema, "TZ"));
    clock.daylightSavings = ChildText(system, soap_ns::kSchema, "DaylightSavings") == "true";
    clock.ntp = ChildText(system, soap_ns::kSchema, "DateTimeType") == "NTP";
    reply.value = clock;
    return reply;
}

OnvifReply<DeviceInformation> ParseDeviceInformation(std::string_view body) {
    OnvifReply<DeviceInformation> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        OnvifAnswerElement(document, soap_ns::kDevice, "GetDeviceInformationResponse", reply);
    if (!answer) {
        return reply;
    }
    const auto text = [&](std::string_view name) {
        return BoundedOnvifText(ChildText(answer, soap_ns::kDevice, name));
    };
    reply.value = DeviceInformation{text("Manufacturer"), text("Model"), text("FirmwareVersion"),
                                    text("SerialNumber"), text("HardwareId")};
    return reply;
}

OnvifReply<std::vector<OnvifUser>> ParseUsers(std::string_view body) {
    OnvifReply<std::vector<OnvifUser>> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer = OnvifAnswerElement(document, soap_ns::kDevice, "GetUsersResponse", reply);
    if (!answer) {
        return reply;
    }
    std::vector<OnvifUser> users;
    for (const pugi::xml_node& user : ChildElements(answer, soap_ns::kDevice, "User")) {
        if (users.size() == kMostOnvifUsers) {
            break;
        }
        OnvifUser account{BoundedOnvifText(ChildText(user, soap_ns::kSchema, "Username")),
                          BoundedOnvifText(ChildText(user, soap_ns::kSchema, "UserLevel"))};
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
    if (OnvifAnswerElement(document, soap_ns::kDevice, answerName, reply)) {
        reply.value = true;
    }
    return reply;
}

}  // namespace nodequest
