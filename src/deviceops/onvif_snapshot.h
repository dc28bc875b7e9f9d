#pragma once

#include <string>
#include <vector>

#include "deviceops/onvif_session.h"

namespace nodequest {

// The outcome of a camera whose picture arrived, as the command line and the desktop show it.
inline constexpr const char* kSnapshotSaved = "saved";

// A camera's picture (JPEG bytes), or why there is none.
struct OnvifSnapshot {
    std::string jpeg;
    std::string error;
    std::string snapshotUri;  // the address the camera gave, once it gave one
};

// One camera, by its device service address: reads the clock for signing, finds the media service
// (GetCapabilities, or GetServices where that fails), takes the first profile (GetProfiles) and its
// snapshot address (GetSnapshotUri), all signed, then downloads the JPEG there with the same credentials.
// One attempt: a refused sign-in ends the camera's run. Blocks for up to a few tens of seconds.
OnvifSnapshot FetchOnvifSnapshot(const std::string& serviceUrl, const OnvifSignIn& signIn, Log& log,
                                 const OnvifSessionOptions& options = {});

// The same for each device service address, seven cameras at a time; the pictures in the order of the
// addresses.
std::vector<OnvifSnapshot> FetchOnvifSnapshots(const std::vector<std::string>& serviceUrls,
                                               const OnvifSignIn& signIn, Log& log,
                                               const OnvifSessionOptions& options = {});

}  // namespace nodequest
