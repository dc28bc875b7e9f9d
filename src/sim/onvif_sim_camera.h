#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nodequest::sim {

// One simulated ONVIF camera of any maker: what it says to WS-Discovery and what its device service
// answers. The fleet file's "onvif" array describes them; tests build them directly.
struct OnvifSimCamera {
    // WS-Discovery
    std::string endpoint;  // EndpointReference address, "urn:uuid:…"
    // Declared types as namespace and local name; the standard's match needs every probed type declared.
    struct Type {
        std::string ns;
        std::string localName;
    };
    std::vector<Type> types;
    std::vector<std::string> scopes;  // e.g. "onvif://www.onvif.org/name/Lobby%20Cam"
    // The XAddrs advertised, blank-separated. Empty: "http://<address>:<httpPort>/onvif/device_service".
    // "-" leaves XAddrs out of ProbeMatch (the client must Resolve). "{port}" stands for the device service's
    // port.
    std::string xaddrs;
    unsigned metadataVersion = 1;

    // Where it answers: the address its discovery socket and device service use.
    std::string address;
    int httpPort = 0;  // 0: any free port

    // Device service
    std::string manufacturer = "Acme";
    std::string model = "AC-100";
    std::string firmware = "1.0.0";
    std::string serial;
    std::string hardwareId = "1";
    std::string mac;
    std::int64_t clockOffsetSeconds = 0;  // the camera's clock minus the real one, at the start
    int clockDriftPpm = 0;                // how fast the clock runs ahead (negative: behind), per million
    std::string timeZone = "UTC0";        // POSIX rule
    bool ignoresTimeSet = false;          // answers a time set with success but keeps its clock
    int clockWindowSeconds = 5;           // how far a token's Created may lie from the camera's clock
    std::string user = "admin";
    std::string password = "admin";
    int lockAfterFailures = 3;    // 0: never locks
    bool refusesSetUser = false;  // answers SetUser with an OperationProhibited fault
    bool ignoresSetUser = false;  // answers SetUser with success but keeps the passwords
    bool digestOnly = false;      // refuses UsernameToken and asks for HTTP Digest instead

    // Media service and picture
    bool dropsCapabilities =
        false;  // faults GetCapabilities, as newer devices may: GetServices names the media
    // The address GetSnapshotUri gives; empty: the camera's own picture at /onvif/snapshot.jpg.
    std::string snapshotUri;
    // "" serves a JPEG of the camera's own colour; "html" an error page with status 200, "truncated" a JPEG
    // whose connection ends before its announced length.
    std::string brokenSnapshot;
};

}  // namespace nodequest::sim
