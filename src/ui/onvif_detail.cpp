/*
 * Builds the texts of an ONVIF row's detail view from its responder, in the order of
 * kOnvifDetailCaptions. The name, hardware and location come from the scope list. The scopes are
 * shown decoded, and the remaining texts come from the probe match and the answering adapter.
 */
#include "ui/onvif_detail.h"

#include "discovery/onvif_scopes.h"

namespace nodequest {
namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        // A space only between items, so an empty list gives an empty text.
        text += (text.empty() ? "" : " ") + item;
    }
    return text;
}

std::string typeNames(const std::vector<QualifiedName>& types) {
    std::vector<std::string> names;
    for (const QualifiedName& type : types) {
        // Only the local name is shown; the namespace is dropped.
        names.push_back(type.localName);
    }
    return joined(names);
}

}  // namespace

const char* const kOnvifDetailCaptions[kOnvifDetailCount] = {
    "Name",   "Hardware", "Location",       "Endpoint",      "Types",
    "Scopes", "XAddrs",   "Device service", "Answered from", "Subnet"};

std::array<std::string, kOnvifDetailCount> OnvifDetailTexts(const OnvifRow& row) {
    const OnvifResponder& responder = row.responder;
    const std::vector<std::string>& scopes = responder.match.scopes;
    std::vector<std::string> decodedScopes;
    for (const std::string& scope : scopes) {
        decodedScopes.push_back(PercentDecoded(scope));
    }
    // OnvifScopeValue gets the scopes as received. The Scopes text shows them percent-decoded.
    return {OnvifScopeValue(scopes, "name"),
            OnvifScopeValue(scopes, "hardware"),
            OnvifScopeValue(scopes, "location"),
            responder.match.endpoint,
            typeNames(responder.match.types),
            joined(decodedScopes),
            joined(responder.match.xaddrs),
            responder.xaddr.empty() ? "none learnt" : responder.xaddr,
            responder.sourceAddress + " through the adapter " + responder.adapterAddress,
            responder.outsideSubnet ? "outside the adapter's subnet: HTTP may not reach it"
                                    : "on the adapter's subnet"};
}

}  // namespace nodequest
