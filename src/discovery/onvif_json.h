#pragma once

#include <nlohmann/json.hpp>

#include "discovery/onvif_search.h"

namespace nodequest {

// The WS-Discovery keys of a row: "endpoint", "types" (each "{namespace}name"), "scopes" (as sent),
// "xaddrs" (as advertised or resolved) and "xaddr" (the one chosen).
void AddOnvifKeys(const OnvifResponder& responder, nlohmann::json& row);

}  // namespace nodequest
