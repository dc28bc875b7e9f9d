/*
 * Builds the XML answer elements and the raw HTTP picture reply of a simulated camera's device and
 * media services. Each answer element carries kPrefixes, so it parses wherever it is placed inside
 * a SOAP Body. URLs go through EscapeMarkup before they become element text. SnapshotReply chooses
 * between a solid-colour JPEG for each camera and the fault set in brokenSnapshot, with
 * pictureReply framing both.
 */
#include "sim/onvif_media_answers.h"

#include <functional>

#include "common/markup_text.h"
#include "discovery/soap_xml.h"
#include "sim/solid_jpeg.h"

namespace nodequest::sim {
namespace {

const std::string kPrefixes = " xmlns:tds=\"" + std::string(soap_ns::kDevice) + "\" xmlns:trt=\"" +
                              std::string(soap_ns::kMedia) + "\" xmlns:tt=\"" +
                              std::string(soap_ns::kSchema) + "\"";

// One GetServices entry; every service reports version 2.60.
std::string service(const std::string& ns, const std::string& xaddr) {
    return "<tds:Service><tds:Namespace>" + ns + "</tds:Namespace><tds:XAddr>" + EscapeMarkup(xaddr) +
           "</tds:XAddr><tds:Version><tt:Major>2</tt:Major><tt:Minor>60</tt:Minor></tds:Version></"
           "tds:Service>";
}

// Content-Length comes from `announced`, not from body.size(), so a reply can promise more bytes
// than it carries.
std::string pictureReply(const std::string& contentType, const std::string& body, std::size_t announced) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

std::string CapabilitiesAnswer(const std::string& serviceRoot) {
    return "<tds:GetCapabilitiesResponse" + kPrefixes + "><tds:Capabilities><tt:Device><tt:XAddr>" +
           EscapeMarkup(serviceRoot) + "/onvif/device_service</tt:XAddr></tt:Device><tt:Media><tt:XAddr>" +
           EscapeMarkup(serviceRoot) +
           "/onvif/media_service</tt:XAddr><tt:StreamingCapabilities><tt:RTPMulticast>false</tt:RTPMulticast>"
           "<tt:RTP_TCP>true</tt:RTP_TCP><tt:RTP_RTSP_TCP>true</tt:RTP_RTSP_TCP></tt:StreamingCapabilities>"
           "</tt:Media></tds:Capabilities></tds:GetCapabilitiesResponse>";
}

std::string ServicesAnswer(const std::string& serviceRoot) {
    return "<tds:GetServicesResponse" + kPrefixes + ">" +
           service(std::string(soap_ns::kDevice), serviceRoot + "/onvif/device_service") +
           service(std::string(soap_ns::kMedia), serviceRoot + "/onvif/media_service") +
           "</tds:GetServicesResponse>";
}

// Gives two fixed profiles, and only the first carries kSimProfileToken.
std::string ProfilesAnswer() {
    return "<trt:GetProfilesResponse" + kPrefixes + "><trt:Profiles token=\"" + kSimProfileToken +
           "\" fixed=\"true\"><tt:Name>MainStream</tt:Name></trt:Profiles><trt:Profiles token=\"profile_2\" "
           "fixed=\"true\"><tt:Name>SubStream</tt:Name></trt:Profiles></trt:GetProfilesResponse>";
}

std::string SnapshotUriAnswer(const std::string& uri) {
    return "<trt:GetSnapshotUriResponse" + kPrefixes + "><trt:MediaUri><tt:Uri>" + EscapeMarkup(uri) +
           "</tt:Uri><tt:InvalidAfterConnect>false</tt:InvalidAfterConnect><tt:InvalidAfterReboot>false"
           "</tt:InvalidAfterReboot><tt:Timeout>PT0S</tt:Timeout></trt:MediaUri></"
           "trt:GetSnapshotUriResponse>";
}

std::string SnapshotReply(const OnvifSimCamera& camera) {
    // Any value other than "html" and "truncated", empty included, serves the full JPEG.
    if (camera.brokenSnapshot == "html") {
        const std::string page = "<html><body>Snapshot disabled</body></html>";
        return pictureReply("text/html", page, page.size());
    }
    // Each camera its own colour, so pictures of two cameras tell them apart.
    const std::size_t hash = std::hash<std::string>{}(camera.endpoint + camera.address + camera.mac);
    // The three lowest bytes of the hash become the colour components, so within a run the same
    // endpoint, address and MAC always give the same colour.
    const std::string jpeg =
        SolidColourJpeg(static_cast<std::uint8_t>(hash), static_cast<std::uint8_t>(hash >> 8),
                        static_cast<std::uint8_t>(hash >> 16));
    if (camera.brokenSnapshot == "truncated") {
        // Sends half the JPEG but announces its full length, and with Connection: close the reader
        // sees the stream end before the count is reached.
        return pictureReply("image/jpeg", jpeg.substr(0, jpeg.size() / 2), jpeg.size());
    }
    return pictureReply("image/jpeg", jpeg, jpeg.size());
}

}  // namespace nodequest::sim
