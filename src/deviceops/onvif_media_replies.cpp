#include "deviceops/onvif_media_replies.h"

#include "deviceops/onvif_answer.h"
#include "discovery/soap_xml.h"

namespace nodequest {
namespace {

// A recorder lists a profile per channel with all its configurations: its GetProfiles reply outgrows the
// bound other replies keep.
constexpr XmlBounds kProfilesBounds{256 * 1024, 32};
constexpr std::size_t kAddressCap = 2048;
constexpr std::size_t kTokenCap = 64;  // ReferenceToken's length limit

// An address as the reply gives it: a cut one would name another resource, so a too long one is refused.
OnvifReply<std::string> addressReply(std::string text, std::string_view what, OnvifReply<std::string> reply) {
    if (text.empty()) {
        reply.error = "no " + std::string(what) + " in the reply";
    } else if (text.size() > kAddressCap) {
        reply.error = std::string(what) + " longer than " + std::to_string(kAddressCap) + " characters";
    } else {
        reply.value = std::move(text);
    }
    return reply;
}

}  // namespace

OnvifReply<std::string> ParseMediaAddressFromCapabilities(std::string_view body) {
    OnvifReply<std::string> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        OnvifAnswerElement(document, soap_ns::kDevice, "GetCapabilitiesResponse", reply);
    if (!answer) {
        return reply;
    }
    const pugi::xml_node capabilities = ChildElement(answer, soap_ns::kDevice, "Capabilities");
    const pugi::xml_node media = ChildElement(capabilities, soap_ns::kSchema, "Media");
    return addressReply(ChildText(media, soap_ns::kSchema, "XAddr"), "media XAddr", std::move(reply));
}

OnvifReply<std::string> ParseMediaAddressFromServices(std::string_view body) {
    OnvifReply<std::string> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        OnvifAnswerElement(document, soap_ns::kDevice, "GetServicesResponse", reply);
    if (!answer) {
        return reply;
    }
    for (const pugi::xml_node& service : ChildElements(answer, soap_ns::kDevice, "Service")) {
        if (ChildText(service, soap_ns::kDevice, "Namespace") == soap_ns::kMedia) {
            return addressReply(ChildText(service, soap_ns::kDevice, "XAddr"), "media XAddr",
                                std::move(reply));
        }
    }
    reply.error = "no media service in the reply";
    return reply;
}

OnvifReply<std::string> ParseFirstProfileToken(std::string_view body) {
    OnvifReply<std::string> reply;
    const SoapDocument document = ParseSoap(body, kProfilesBounds);
    const pugi::xml_node answer = OnvifAnswerElement(document, soap_ns::kMedia, "GetProfilesResponse", reply);
    if (!answer) {
        return reply;
    }
    const pugi::xml_node profile = ChildElement(answer, soap_ns::kMedia, "Profiles");
    const std::string token = profile.attribute("token").value();
    if (!profile || token.empty()) {
        reply.error = profile ? "a media profile without a token" : "no media profile in the reply";
    } else if (token.size() > kTokenCap) {
        reply.error = "a media profile token longer than " + std::to_string(kTokenCap) + " characters";
    } else {
        reply.value = token;
    }
    return reply;
}

OnvifReply<std::string> ParseSnapshotUri(std::string_view body) {
    OnvifReply<std::string> reply;
    const SoapDocument document = ParseSoap(body);
    const pugi::xml_node answer =
        OnvifAnswerElement(document, soap_ns::kMedia, "GetSnapshotUriResponse", reply);
    if (!answer) {
        return reply;
    }
    const pugi::xml_node mediaUri = ChildElement(answer, soap_ns::kMedia, "MediaUri");
    return addressReply(ChildText(mediaUri, soap_ns::kSchema, "Uri"), "snapshot Uri", std::move(reply));
}

}  // namespace nodequest
