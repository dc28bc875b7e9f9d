#pragma once

#include <string>
#include <string_view>

#include "deviceops/onvif_replies.h"
#include "discovery/soap_xml.h"

namespace nodequest {

// A device name, version or address longer than this is cut.
inline constexpr std::size_t kOnvifTextCap = 256;

inline std::string BoundedOnvifText(std::string text) {
    if (text.size() > kOnvifTextCap) {
        text.resize(kOnvifTextCap);
    }
    return text;
}

// The body's answer element, or the reason there is none (a fault's text, or what is missing).
template <typename Value>
pugi::xml_node OnvifAnswerElement(const SoapDocument& document, std::string_view ns, std::string_view name,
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
        reply.error = BoundedOnvifText(text.empty() ? "SOAP fault" : text);
        return {};
    }
    const pugi::xml_node answer = ChildElement(body, ns, name);
    if (!answer) {
        reply.error = body ? "no " + std::string(name) + " in the reply" : "not a SOAP 1.2 envelope";
    }
    return answer;
}

}  // namespace nodequest
