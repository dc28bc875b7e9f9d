#include "deviceops/onvif_device_info.h"

#include "deviceops/onvif_batch.h"

namespace nodequest {
namespace {

constexpr std::string_view kGetDeviceInformation =
    "http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation";

}  // namespace

OnvifDeviceReport ReadOnvifDeviceInformation(OnvifSession& session) {
    OnvifDeviceReport report;
    // A device that will not tell its time is still asked, signed with this computer's clock.
    session.readClock();
    report.clockOffsetSeconds = session.clockOffset();
    const SoapCallResult result = session.call(kGetDeviceInformation, "<tds:GetDeviceInformation/>");
    report.refused = session.refused();
    if (!result.sent) {
        report.error = result.error;
        return report;
    }
    const OnvifReply<DeviceInformation> reply = ParseDeviceInformation(result.body);
    report.information = reply.value;
    if (!reply.value) {
        const std::string reason =
            reply.error.empty() ? "HTTP " + std::to_string(result.status) : reply.error;
        report.error = report.refused ? "refused: " + reason : reason;
    }
    return report;
}

std::vector<OnvifDeviceReport> ReadOnvifDevicesInformation(const std::vector<std::string>& serviceUrls,
                                                           const OnvifSignIn& signIn, Log& log,
                                                           const OnvifSessionOptions& options) {
    std::vector<OnvifDeviceReport> reports(serviceUrls.size());
    ForEachOnvifDevice(serviceUrls.size(), [&](std::size_t at) {
        OnvifSession session(serviceUrls[at], signIn, log, options);
        reports[at] = ReadOnvifDeviceInformation(session);
    });
    return reports;
}

}  // namespace nodequest
