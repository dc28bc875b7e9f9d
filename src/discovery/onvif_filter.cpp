#include "discovery/onvif_filter.h"

#include <algorithm>

namespace nodequest {
namespace {

constexpr std::string_view kOnvifNamespacePrefix = "http://www.onvif.org/";
constexpr std::string_view kOnvifScopeScheme = "onvif://";

}  // namespace

bool IsOnvifResponder(const DiscoveryMatch& match) {
    const bool onvifType = std::any_of(match.types.begin(), match.types.end(), [](const QualifiedName& type) {
        return std::string_view(type.ns).starts_with(kOnvifNamespacePrefix);
    });
    return onvifType || std::any_of(match.scopes.begin(), match.scopes.end(), [](const std::string& scope) {
               return std::string_view(scope).starts_with(kOnvifScopeScheme);
           });
}

}  // namespace nodequest
