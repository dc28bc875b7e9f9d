#include "sim/ws_discovery_answers.h"

#include <algorithm>

#include "common/markup_text.h"
#include "discovery/ws_discovery_messages.h"

namespace nodequest::sim {
namespace {

constexpr std::string_view kPortPlaceholder = "{port}";

// The camera's types written with prefixes t0, t1, … declared on the match.
std::pair<std::string, std::string> typeDeclarationsAndList(const OnvifSimCamera& camera) {
    std::string declarations;
    std::string list;
    for (std::size_t index = 0; index < camera.types.size(); ++index) {
        const std::string prefix = "t" + std::to_string(index);
        declarations += " xmlns:" + prefix + "=\"" + EscapeMarkup(camera.types[index].ns) + '"';
        list += (index ? " " : "") + prefix + ":" + EscapeMarkup(camera.types[index].localName);
    }
    return {declarations, list};
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

}  // namespace

std::optional<DiscoveryRequest> ParseDiscoveryRequest(std::string_view text) {
    const SoapDocument document = ParseSoap(text);
    if (!document) {
        return std::nullopt;
    }
    DiscoveryRequest request;
    request.messageId = ChildText(document.header(), soap_ns::kAddressing, "MessageID");
    if (const pugi::xml_node probe = ChildElement(document.body(), soap_ns::kDiscovery, "Probe")) {
        const pugi::xml_node types = ChildElement(probe, soap_ns::kDiscovery, "Types");
        request.types = ResolveQualifiedNames(types, types.child_value());
        return request;
    }
    if (const pugi::xml_node resolve = ChildElement(document.body(), soap_ns::kDiscovery, "Resolve")) {
        request.resolve = true;
        request.endpoint = ChildText(ChildElement(resolve, soap_ns::kAddressing, "EndpointReference"),
                                     soap_ns::kAddressing, "Address");
        return request;
    }
    return std::nullopt;
}

bool ProbeMatchesCamera(const std::vector<QualifiedName>& probed, const OnvifSimCamera& camera) {
    return std::all_of(probed.begin(), probed.end(), [&](const QualifiedName& type) {
        return std::any_of(camera.types.begin(), camera.types.end(), [&](const OnvifSimCamera::Type& own) {
            return own.ns == type.ns && own.localName == type.localName;
        });
    });
}

std::string AdvertisedXAddrs(const OnvifSimCamera& camera, int httpPort) {
    if (camera.xaddrs.empty() || camera.xaddrs == "-") {
        return "http://" + camera.address + ":" + std::to_string(httpPort) + "/onvif/device_service";
    }
    std::string xaddrs = camera.xaddrs;
    for (std::size_t at = xaddrs.find(kPortPlaceholder); at != std::string::npos;
         at = xaddrs.find(kPortPlaceholder, at)) {
        xaddrs.replace(at, kPortPlaceholder.size(), std::to_string(httpPort));
    }
    return xaddrs;
}

std::string BuildDiscoveryAnswer(const OnvifSimCamera& camera, int httpPort, const DiscoveryRequest& request,
                                 const AppSequence& sequence) {
    const auto [typeDeclarations, types] = typeDeclarationsAndList(camera);
    const std::string_view action = request.resolve ? kResolveMatchesAction : kProbeMatchesAction;
    const std::string matchName = request.resolve ? "ResolveMatch" : "ProbeMatch";
    const std::string xaddrs =
        !request.resolve && camera.xaddrs == "-" ? std::string() : AdvertisedXAddrs(camera, httpPort);
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=")" +
                       std::string(soap_ns::kEnvelope) + R"(" xmlns:wsa=")" +
                       std::string(soap_ns::kAddressing) + R"(" xmlns:wsd=")" +
                       std::string(soap_ns::kDiscovery) + R"("><SOAP-ENV:Header>)";
    text += "<wsa:MessageID>" + NewMessageId() + "</wsa:MessageID>";
    text += "<wsa:RelatesTo>" + EscapeMarkup(request.messageId) + "</wsa:RelatesTo>";
    text += "<wsa:To>http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous</wsa:To>";
    text += "<wsa:Action>" + std::string(action) + "</wsa:Action>";
    text += R"(<wsd:AppSequence InstanceId=")" + std::to_string(sequence.instanceId) +
            R"(" MessageNumber=")" + std::to_string(sequence.messageNumber) + R"("/>)";
    text += "</SOAP-ENV:Header><SOAP-ENV:Body><wsd:" + matchName + "es><wsd:" + matchName + typeDeclarations +
            ">";
    text += "<wsa:EndpointReference><wsa:Address>" + EscapeMarkup(camera.endpoint) +
            "</wsa:Address></wsa:EndpointReference>";
    text += "<wsd:Types>" + types + "</wsd:Types>";
    text += "<wsd:Scopes>" + EscapeMarkup(joined(camera.scopes)) + "</wsd:Scopes>";
    if (!xaddrs.empty()) {
        text += "<wsd:XAddrs>" + EscapeMarkup(xaddrs) + "</wsd:XAddrs>";
    }
    text += "<wsd:MetadataVersion>" + std::to_string(camera.metadataVersion) + "</wsd:MetadataVersion>";
    text += "</wsd:" + matchName + "></wsd:" + matchName + "es></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    return text;
}

}  // namespace nodequest::sim
