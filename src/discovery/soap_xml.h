#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace nodequest {

// The namespaces of SOAP 1.2, WS-Addressing and WS-Discovery as ONVIF devices use them, and of the ONVIF
// services. Elements are matched by namespace and local name, never by prefix: every device picks its own
// prefixes.
namespace soap_ns {
inline constexpr std::string_view kEnvelope = "http://www.w3.org/2003/05/soap-envelope";
inline constexpr std::string_view kAddressing = "http://schemas.xmlsoap.org/ws/2004/08/addressing";
inline constexpr std::string_view kDiscovery = "http://schemas.xmlsoap.org/ws/2005/04/discovery";
inline constexpr std::string_view kDevicesProfile = "http://schemas.xmlsoap.org/ws/2006/02/devprof";
inline constexpr std::string_view kNetworkVideo = "http://www.onvif.org/ver10/network/wsdl";
inline constexpr std::string_view kDevice = "http://www.onvif.org/ver10/device/wsdl";
inline constexpr std::string_view kMedia = "http://www.onvif.org/ver10/media/wsdl";
inline constexpr std::string_view kSchema = "http://www.onvif.org/ver10/schema";
inline constexpr std::string_view kSecurity =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
inline constexpr std::string_view kSecurityUtility =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
}  // namespace soap_ns

// Limits on what a reply from the network may make us parse.
struct XmlBounds {
    std::size_t maxBytes = 64 * 1024;
    int maxDepth = 32;
};

// A document read from the network: parsed only when within the bounds and well formed.
struct SoapDocument {
    std::unique_ptr<pugi::xml_document> xml;
    std::string error;  // empty when `xml` holds the document

    explicit operator bool() const { return xml != nullptr; }
    pugi::xml_node envelope() const;
    // The Body (or Header) child of a SOAP 1.2 Envelope; an empty node when the document is no envelope.
    pugi::xml_node body() const;
    pugi::xml_node header() const;
};
SoapDocument ParseSoap(std::string_view text, const XmlBounds& bounds = {});

// The namespace an element's (or a prefixed text's) prefix stands for where `scope` sits: the nearest
// xmlns declaration on `scope` or its ancestors. Empty when undeclared.
std::string NamespaceForPrefix(const pugi::xml_node& scope, std::string_view prefix);
std::string NamespaceOf(const pugi::xml_node& element);
std::string_view LocalNameOf(const pugi::xml_node& element);
bool IsElement(const pugi::xml_node& node, std::string_view ns, std::string_view localName);

// The first child element (or all of them) of that namespace and local name.
pugi::xml_node ChildElement(const pugi::xml_node& parent, std::string_view ns, std::string_view localName);
std::vector<pugi::xml_node> ChildElements(const pugi::xml_node& parent, std::string_view ns,
                                          std::string_view localName);
// The first element of that name in document order below `node`, walked without recursion.
pugi::xml_node DescendantElement(const pugi::xml_node& node, std::string_view ns, std::string_view localName);

// A child's text with surrounding blanks removed; empty when there is no such child.
std::string ChildText(const pugi::xml_node& parent, std::string_view ns, std::string_view localName);

// A name written as "prefix:local" in element text (WS-Discovery Types), resolved where it was written.
struct QualifiedName {
    std::string ns;
    std::string localName;
    bool operator==(const QualifiedName&) const = default;
};
// Splits a blank-separated list of such names; a name whose prefix is undeclared keeps an empty namespace.
std::vector<QualifiedName> ResolveQualifiedNames(const pugi::xml_node& scope, std::string_view list);

}  // namespace nodequest
