/*
 * Builds WS-Discovery Probe and Resolve messages as text. Both share one SOAP envelope that
 * carries the Action, MessageID and To headers. A Probe also declares a namespace prefix for its
 * type. Message identifiers come from NewMessageId as random version-4 UUID URNs.
 */
#include "discovery/ws_discovery_messages.h"
#include "common/markup_text.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace nodequest {
namespace {

// The prefix each type's namespace is usually written with. Some responders (wsdd among them) compare the
// Types text with "wsdp:Device" letter by letter instead of resolving it, so the usual one is the safe one.
std::string_view usualPrefix(std::string_view ns) {
    if (ns == soap_ns::kNetworkVideo) {
        return "dn";
    }
    if (ns == soap_ns::kDevice) {
        return "tds";
    }
    if (ns == soap_ns::kDevicesProfile) {
        return "wsdp";
    }
    // Any other namespace gets "t"; BuildProbe still declares it, so the Types text resolves.
    return "t";
}

std::string envelope(std::string_view action, std::string_view messageId, std::string_view extraNamespace,
                     std::string_view body) {
    std::string text;
    text += R"(<?xml version="1.0" encoding="UTF-8"?>)";
    text += R"(<s:Envelope xmlns:s=")" + std::string(soap_ns::kEnvelope) + R"(" xmlns:a=")" +
            std::string(soap_ns::kAddressing) + R"(" xmlns:d=")" + std::string(soap_ns::kDiscovery) + '"';
    // Inserted inside the Envelope start tag, so it must be empty or begin with a space; the body
    // is appended unescaped, so callers escape their own parts.
    text += extraNamespace;
    text += "><s:Header><a:Action>" + std::string(action) + "</a:Action><a:MessageID>" +
            EscapeMarkup(messageId) + "</a:MessageID><a:To>" + std::string(kWsDiscoveryTo) +
            "</a:To></s:Header><s:Body>";
    text += body;
    text += "</s:Body></s:Envelope>";
    return text;
}

}  // namespace

std::string NewMessageId() {
    // One generator per thread, seeded once from random_device, so concurrent callers never share
    // generator state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t high = generator();
    std::uint64_t low = generator();
    high = (high & ~0xf000ull) | 0x4000ull;            // version 4
    low = (low & ~(0xc0ull << 56)) | (0x80ull << 56);  // RFC 4122 variant
    char text[48];
    // The 128 bits print as 8-4-4-4-12 hex digits: high gives the first three groups, the top 16
    // bits of low give the fourth and its low 48 bits the last; the 9 prefix characters plus 36
    // fit the 48-byte buffer.
    std::snprintf(text, sizeof(text), "urn:uuid:%08x-%04x-%04x-%04x-%012llx",
                  static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xffff),
                  static_cast<unsigned>(high & 0xffff), static_cast<unsigned>(low >> 48),
                  static_cast<unsigned long long>(low & 0xffffffffffffull));
    return text;
}

std::string BuildProbe(std::string_view messageId, const QualifiedName& type) {
    const std::string prefix(usualPrefix(type.ns));
    // Declaring the prefix on the envelope lets the Types text "prefix:localName" resolve to the
    // type's namespace.
    const std::string typeNamespace = " xmlns:" + prefix + "=\"" + EscapeMarkup(type.ns) + '"';
    const std::string body =
        "<d:Probe><d:Types>" + prefix + ":" + EscapeMarkup(type.localName) + "</d:Types></d:Probe>";
    return envelope(kProbeAction, messageId, typeNamespace, body);
}

std::string BuildResolve(std::string_view messageId, std::string_view endpoint) {
    const std::string body = "<d:Resolve><a:EndpointReference><a:Address>" + EscapeMarkup(endpoint) +
                             "</a:Address></a:EndpointReference></d:Resolve>";
    return envelope(kResolveAction, messageId, "", body);
}

}  // namespace nodequest
