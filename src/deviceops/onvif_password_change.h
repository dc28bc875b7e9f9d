#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "deviceops/onvif_session.h"
#include "platform/log.h"

namespace nodequest {

// The outcome of one device, as the command line, the desktop and the password file show it.
inline constexpr const char* kPasswordChangedAndVerified = "changed and verified";
inline constexpr const char* kPasswordRefused = "refused";
inline constexpr const char* kPasswordChangedNotVerified = "changed, not verified";
inline constexpr const char* kPasswordNotTried = "not tried";

struct OnvifPasswordReport {
    std::string outcome;
    std::string detail;  // the fault text of a refusal, the reason of the others; never a password
};

// Changes one account's password on one device: GetUsers (for the account's level, which SetUser must
// repeat) and SetUser signed with `current`, then GetDeviceInformation in a new session signed with
// `changed` proves the change. One attempt: a refused sign-in ends the device's run.
OnvifPasswordReport ChangeOnvifPassword(const std::string& serviceUrl, const OnvifSignIn& current,
                                        const OnvifSignIn& changed, Log& log,
                                        const OnvifSessionOptions& options = {});

// A device of a password run.
struct OnvifPasswordDevice {
    std::string serviceUrl;
    std::string ip;
    std::string mac;  // may be empty
};

struct OnvifPasswordRequest {
    std::string user;     // the account whose password changes
    OnvifSignIn current;  // the sign-in that changes it
    // One new password for every device; none: a strong one generated for each.
    std::optional<std::string> newPassword;
    std::filesystem::path file;  // where the new passwords are kept
};

struct OnvifPasswordRun {
    std::vector<OnvifPasswordReport> reports;  // in the order of the devices
    bool sent = false;                         // false: nothing went to any device
    // Why nothing was sent, or why the file does not hold the outcomes (it still holds every password).
    std::string error;
};

// The whole run: the passwords are chosen and written to the file (owner-only, outcome "not tried")
// before the first SetUser, so that none is lost; when that fails nothing is sent. Then every device is
// changed, seven at a time, and the file is rewritten with the outcomes. A device listed a second time is
// not tried, since two passwords for one account cannot both hold.
OnvifPasswordRun ChangeOnvifPasswords(const std::vector<OnvifPasswordDevice>& devices,
                                      const OnvifPasswordRequest& request, Log& log,
                                      const OnvifSessionOptions& options = {});

}  // namespace nodequest
