#include "deviceops/onvif_device_info.h"

#include <algorithm>
#include <thread>

namespace nodequest {
namespace {

constexpr std::size_t kDevicesAtOnce = 7;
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
    for (std::size_t first = 0; first < serviceUrls.size(); first += kDevicesAtOnce) {
        std::vector<std::thread> batch;
        for (std::size_t at = first; at < std::min(serviceUrls.size(), first + kDevicesAtOnce); ++at) {
            batch.emplace_back([&, at] {
                OnvifSession session(serviceUrls[at], signIn, log, options);
                reports[at] = ReadOnvifDeviceInformation(session);
            });
        }
        for (std::thread& worker : batch) {
            worker.join();
        }
    }
    return reports;
}

}  // namespace nodequest
