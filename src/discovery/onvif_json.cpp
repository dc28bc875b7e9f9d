#include "discovery/onvif_json.h"

namespace nodequest {

void AddOnvifKeys(const OnvifResponder& responder, nlohmann::json& row) {
    nlohmann::json types = nlohmann::json::array();
    for (const QualifiedName& type : responder.match.types) {
        types.push_back("{" + type.ns + "}" + type.localName);
    }
    row["endpoint"] = responder.match.endpoint;
    row["types"] = types;
    row["scopes"] = responder.match.scopes;
    row["xaddrs"] = responder.match.xaddrs;
    row["xaddr"] = responder.xaddr;
}

}  // namespace nodequest
