#pragma once

#include <string>
#include <string_view>

#include "discovery/soap_xml.h"

namespace nodequest {

// WS-Discovery as ONVIF devices speak it: SOAP 1.2 over UDP to the group 239.255.255.250, port 3702.
inline constexpr const char* kWsDiscoveryGroup = "239.255.255.250";
inline constexpr int kWsDiscoveryPort = 3702;
inline constexpr std::string_view kWsDiscoveryTo = "urn:schemas-xmlsoap-org:ws:2005:04:discovery";
inline constexpr std::string_view kProbeAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe";
inline constexpr std::string_view kResolveAction = "http://schemas.xmlsoap.org/ws/2005/04/discovery/Resolve";
inline constexpr std::string_view kProbeMatchesAction =
    "http://schemas.xmlsoap.org/ws/2005/04/discovery/ProbeMatches";
inline constexpr std::string_view kResolveMatchesAction =
    "http://schemas.xmlsoap.org/ws/2005/04/discovery/ResolveMatches";

// A fresh "urn:uuid:…" (version 4) for a MessageID.
std::string NewMessageId();

// A Probe asking for one type only. A device matches a Probe only when it declares every type the Probe
// lists, and cameras declare either type alone, so the client sends one Probe per type:
//
//   <s:Envelope xmlns:s=… xmlns:a=… xmlns:d=… xmlns:dn="<type namespace>">
//     <s:Header><a:Action>…/Probe</a:Action><a:MessageID>urn:uuid:…</a:MessageID>
//       <a:To>urn:schemas-xmlsoap-org:ws:2005:04:discovery</a:To></s:Header>
//     <s:Body><d:Probe><d:Types>dn:NetworkVideoTransmitter</d:Types></d:Probe></s:Body></s:Envelope>
// The type keeps the prefix usual for its namespace (dn, tds, wsdp).
std::string BuildProbe(std::string_view messageId, const QualifiedName& type);

// A Resolve for one endpoint address, to learn the XAddrs a ProbeMatch left out (same envelope, the
// Body holding <d:Resolve><a:EndpointReference><a:Address>urn:uuid:…</a:Address>…).
std::string BuildResolve(std::string_view messageId, std::string_view endpoint);

}  // namespace nodequest
