#include "deviceops/onvif_snapshot.h"

#include <functional>
#include <optional>

#include "common/markup_text.h"
#include "deviceops/onvif_batch.h"
#include "deviceops/onvif_media_replies.h"
#include "deviceops/snapshot_download.h"

namespace nodequest {
namespace {

constexpr std::string_view kGetCapabilities = "http://www.onvif.org/ver10/device/wsdl/GetCapabilities";
constexpr std::string_view kGetServices = "http://www.onvif.org/ver10/device/wsdl/GetServices";
constexpr std::string_view kGetProfiles = "http://www.onvif.org/ver10/media/wsdl/GetProfiles";
constexpr std::string_view kGetSnapshotUri = "http://www.onvif.org/ver10/media/wsdl/GetSnapshotUri";

using ReplyReader = std::function<OnvifReply<std::string>(std::string_view)>;

// One signed call read as an address or token; nullopt with the snapshot's error when there is none.
std::optional<std::string> askFor(OnvifSession& session, std::string_view action, const std::string& body,
                                  const ReplyReader& read, OnvifSnapshot& snapshot) {
    const SoapCallResult result = session.call(action, body);
    if (!result.sent) {
        snapshot.error = result.error;
        return std::nullopt;
    }
    OnvifReply<std::string> reply = read(result.body);
    if (reply.value && result.status == 200) {
        return reply.value;
    }
    // A fault tells its own reason; any other status says more than the body that came with it.
    const bool statusTells = !reply.fault && result.status != 200;
    const std::string reason = statusTells ? "HTTP " + std::to_string(result.status) : reply.error;
    snapshot.error = (session.refused() ? "refused: " : "") + reason;
    return std::nullopt;
}

// GetCapabilities first: every camera of a mixed site answers it, older ones know no GetServices; a device
// that dropped it (or names no media service there) is asked GetServices.
std::optional<std::string> mediaService(OnvifSession& session, OnvifSnapshot& snapshot) {
    if (auto address = askFor(session, kGetCapabilities,
                              "<tds:GetCapabilities><tds:Category>Media</tds:Category></tds:GetCapabilities>",
                              ParseMediaAddressFromCapabilities, snapshot)) {
        return address;
    }
    if (session.refused() || !session.answered()) {
        return std::nullopt;
    }
    return askFor(session, kGetServices,
                  "<tds:GetServices><tds:IncludeCapability>false</tds:IncludeCapability></tds:GetServices>",
                  ParseMediaAddressFromServices, snapshot);
}

std::string mediaBody(std::string_view operation, std::string_view content) {
    return "<trt:" + std::string(operation) + " xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\">" +
           std::string(content) + "</trt:" + std::string(operation) + ">";
}

}  // namespace

OnvifSnapshot FetchOnvifSnapshot(const std::string& serviceUrl, const OnvifSignIn& signIn, Log& log,
                                 const OnvifSessionOptions& options) {
    OnvifSnapshot snapshot;
    OnvifSession session(serviceUrl, signIn, log, options);
    // A camera that will not tell its time is still asked, signed with this computer's clock.
    const OnvifReply<CameraClock> clock = session.readClock();
    if (!session.answered()) {
        snapshot.error = "no answer: " + clock.error;
        return snapshot;
    }
    const std::optional<std::string> media = mediaService(session, snapshot);
    if (!media) {
        return snapshot;
    }
    session.useService(*media);
    const std::optional<std::string> profile =
        askFor(session, kGetProfiles, mediaBody("GetProfiles", {}), ParseFirstProfileToken, snapshot);
    if (!profile) {
        return snapshot;
    }
    const std::optional<std::string> uri = askFor(
        session, kGetSnapshotUri,
        mediaBody("GetSnapshotUri", "<trt:ProfileToken>" + EscapeMarkup(*profile) + "</trt:ProfileToken>"),
        ParseSnapshotUri, snapshot);
    if (!uri) {
        return snapshot;
    }
    snapshot.snapshotUri = *uri;
    JpegDownload download = DownloadJpeg(*uri, signIn, log, options.form);
    snapshot.jpeg = std::move(download.jpeg);
    snapshot.error = std::move(download.error);
    return snapshot;
}

std::vector<OnvifSnapshot> FetchOnvifSnapshots(const std::vector<std::string>& serviceUrls,
                                               const OnvifSignIn& signIn, Log& log,
                                               const OnvifSessionOptions& options) {
    std::vector<OnvifSnapshot> snapshots(serviceUrls.size());
    ForEachOnvifDevice(serviceUrls.size(), [&](std::size_t at) {
        snapshots[at] = FetchOnvifSnapshot(serviceUrls[at], signIn, log, options);
    });
    return snapshots;
}

}  // namespace nodequest
