#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "deviceops/onvif_clock_requests.h"
#include "deviceops/onvif_replies.h"
#include "deviceops/onvif_session.h"

namespace nodequest {

// The outcome of one device, as the command line and the desktop show it.
inline constexpr const char* kClockSet = "set";
inline constexpr const char* kClockRefused = "refused";
inline constexpr const char* kClockIgnored = "ignored";
inline constexpr const char* kClockNoAnswer = "no answer";
inline constexpr const char* kClockRead = "read";  // a run that only reads, when the device told its time

// What a run does with each device's clock.
struct ClockSetting {
    enum class Source { ReadOnly, ThisComputer, Ntp };
    Source source = Source::ReadOnly;
    NtpServer ntpServer;                  // for Ntp
    std::optional<std::string> timeZone;  // the POSIX rule to give; none keeps the device's own
};

struct OnvifClockReport {
    std::optional<CameraClock> before;
    std::optional<std::int64_t> beforeOffset;  // the device's clock minus this computer's
    std::optional<CameraClock> after;
    std::optional<std::int64_t> afterOffset;
    std::string outcome;
    std::string detail;
    std::int64_t checkedAt = 0;  // this computer's UTC time when the device's run ended
};

// Reads the clock, then (unless read-only) sets it, signed with the device's time: SetNTP first for NTP,
// then SetSystemDateAndTime; then reads it back. One attempt: a refused request ends the device's run.
OnvifClockReport SetOnvifClock(OnvifSession& session, const ClockSetting& setting);

// The same for each device service address, seven devices at a time; the reports in the order of the
// addresses.
std::vector<OnvifClockReport> SetOnvifClocks(const std::vector<std::string>& serviceUrls,
                                             const OnvifSignIn& signIn, const ClockSetting& setting, Log& log,
                                             const OnvifSessionOptions& options = {});

}  // namespace nodequest
