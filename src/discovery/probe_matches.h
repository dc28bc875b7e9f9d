#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/soap_xml.h"

namespace nodequest {

// What one ProbeMatch or ResolveMatch says about a responder.
struct DiscoveryMatch {
    std::string endpoint;  // EndpointReference address
    std::vector<QualifiedName> types;
    std::vector<std::string> scopes;  // as sent (percent-encoded)
    std::vector<std::string> xaddrs;
    unsigned metadataVersion = 0;
};

// A ProbeMatches or ResolveMatches datagram.
struct DiscoveryAnswer {
    bool resolve = false;  // ResolveMatches rather than ProbeMatches
    std::string messageId;
    std::string relatesTo;  // the MessageID of the Probe or Resolve it answers
    std::vector<DiscoveryMatch> matches;
};

// Limits on what one answer may make us keep: beyond them the rest of a list is ignored.
inline constexpr std::size_t kMaxMatchesPerAnswer = 64;
inline constexpr std::size_t kMaxListItems = 32;     // types, scopes, XAddrs of a match
inline constexpr std::size_t kMaxItemLength = 1024;  // one endpoint, scope or XAddr

// Reads an answer datagram. Nullopt for anything else: not XML, beyond the size or depth bounds, no SOAP
// envelope, a body that is neither ProbeMatches nor ResolveMatches. Matches without an endpoint are left out.
std::optional<DiscoveryAnswer> ParseDiscoveryAnswer(std::string_view text);

}  // namespace nodequest
