#include "discovery/onvif_filter.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(OnvifFilter, ListsOnlyResponderDeclaringAnOnvifTypeOrScope) {
    const QualifiedName transmitter{"http://www.onvif.org/ver10/network/wsdl", "NetworkVideoTransmitter"};
    const QualifiedName device{"http://www.onvif.org/ver10/device/wsdl", "Device"};
    const QualifiedName windowsHost{"http://schemas.xmlsoap.org/ws/2006/02/devprof", "Device"};
    const QualifiedName printer{"http://schemas.microsoft.com/windows/2006/08/wdp/print", "PrintDeviceType"};
    // The local name matches the transmitter but the namespace is empty, and the test expects this
    // responder not to be listed.
    const QualifiedName undeclaredPrefix{"", "NetworkVideoTransmitter"};
    struct Case {
        std::vector<QualifiedName> types;
        std::vector<std::string> scopes;
        bool listed;
    };
    const Case cases[] = {
        {{transmitter}, {}, true},
        {{device}, {}, true},
        {{windowsHost, transmitter}, {}, true},
        {{windowsHost}, {}, false},
        {{windowsHost, printer}, {"http://printer/scope"}, false},
        {{undeclaredPrefix}, {}, false},
        {{}, {"onvif://www.onvif.org/type/video_encoder"}, true},
        {{}, {}, false},
    };
    for (const Case& entry : cases) {
        DiscoveryMatch match;
        match.endpoint = "urn:uuid:x";
        match.types = entry.types;
        match.scopes = entry.scopes;
        // The failure message names the first type's namespace, so a failing case can be told
        // apart.
        EXPECT_EQ(IsOnvifResponder(match), entry.listed)
            << (entry.types.empty() ? std::string("no types") : entry.types[0].ns);
    }
}

}  // namespace
}  // namespace nodequest
