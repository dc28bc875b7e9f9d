#include "deviceops/onvif_clock_set.h"

#include <cstdlib>

#include "deviceops/onvif_batch.h"
#include "discovery/onvif_date_time.h"
#include "platform/time_zone_rules.h"

namespace nodequest {
namespace {

constexpr std::string_view kSetNtp = "http://www.onvif.org/ver10/device/wsdl/SetNTP";
constexpr std::string_view kSetSystemDateAndTime =
    "http://www.onvif.org/ver10/device/wsdl/SetSystemDateAndTime";

void finish(OnvifClockReport& report, const char* outcome, std::string detail) {
    report.outcome = outcome;
    report.detail = std::move(detail);
}

// Sends one signed request whose answer is `answerName`; false with the report's outcome when it was not
// done.
bool requestDone(OnvifSession& session, std::string_view action, const std::string& body,
                 std::string_view answerName, OnvifClockReport& report) {
    const SoapCallResult result = session.call(action, body);
    if (!result.sent) {
        finish(report, kClockNoAnswer, result.error);
        return false;
    }
    const OnvifReply<bool> reply = ParseAcknowledgement(result.body, answerName);
    if (reply.value && result.status == 200) {
        return true;
    }
    const bool faultOrBadBody = reply.fault || (result.status == 200 && !reply.value);
    finish(report, kClockRefused, faultOrBadBody ? reply.error : "HTTP " + std::to_string(result.status));
    return false;
}

ClockRequest clockRequest(const OnvifSession& session, const ClockSetting& setting,
                          const OnvifClockReport& report) {
    ClockRequest request;
    request.ntp = setting.source == ClockSetting::Source::Ntp;
    request.utc = session.computerUtc();
    request.timeZone = setting.timeZone;
    // The flag tells the device to follow the rule's daylight-saving period; a kept zone keeps its flag.
    request.daylightSavings = setting.timeZone ? PosixRuleHasDaylightSaving(*setting.timeZone)
                                               : report.before && report.before->daylightSavings;
    return request;
}

void judgeReadBack(OnvifSession& session, bool ntp, OnvifClockReport& report) {
    const OnvifReply<CameraClock> after = session.readClock();
    if (!after.value) {
        finish(report, kClockNoAnswer, "the clock was not read back: " + after.error);
        return;
    }
    report.after = after.value;
    report.afterOffset = session.clockOffset();
    const std::int64_t offset = report.afterOffset.value_or(0);
    if (std::llabs(offset) > kOnvifClockToleranceSeconds) {
        finish(report, kClockIgnored, "offset still " + ClockOffsetText(offset));
    } else if (ntp && !after.value->ntp) {
        finish(report, kClockIgnored, "still on manual time, offset " + ClockOffsetText(offset));
    } else {
        finish(report, kClockSet, "offset now " + ClockOffsetText(offset));
    }
}

}  // namespace

OnvifClockReport SetOnvifClock(OnvifSession& session, const ClockSetting& setting) {
    OnvifClockReport report;
    const OnvifReply<CameraClock> before = session.readClock();
    report.before = before.value;
    report.beforeOffset = session.clockOffset();
    if (!session.answered()) {
        finish(report, kClockNoAnswer, before.error);
        return report;
    }
    if (setting.source == ClockSetting::Source::ReadOnly) {
        if (before.value) {
            finish(report, kClockRead, "offset " + ClockOffsetText(*report.beforeOffset));
        } else {
            finish(report, before.fault ? kClockRefused : kClockNoAnswer, before.error);
        }
        return report;
    }
    // A device that will not tell its time is still set, signed with this computer's clock.
    const bool ntp = setting.source == ClockSetting::Source::Ntp;
    if (ntp && !requestDone(session, kSetNtp, SetNtpBody(setting.ntpServer), "SetNTPResponse", report)) {
        return report;
    }
    if (!requestDone(session, kSetSystemDateAndTime,
                     SetSystemDateAndTimeBody(clockRequest(session, setting, report)),
                     "SetSystemDateAndTimeResponse", report)) {
        return report;
    }
    judgeReadBack(session, ntp, report);
    return report;
}

std::vector<OnvifClockReport> SetOnvifClocks(const std::vector<std::string>& serviceUrls,
                                             const OnvifSignIn& signIn, const ClockSetting& setting, Log& log,
                                             const OnvifSessionOptions& options) {
    std::vector<OnvifClockReport> reports(serviceUrls.size());
    ForEachOnvifDevice(serviceUrls.size(), [&](std::size_t at) {
        OnvifSession session(serviceUrls[at], signIn, log, options);
        reports[at] = SetOnvifClock(session, setting);
        reports[at].checkedAt = session.computerUtc();
    });
    return reports;
}

}  // namespace nodequest
