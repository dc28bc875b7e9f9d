/*
 * Builds the raw request text of each upload step: a request line, a fixed header list chosen by
 * UploadHeaders, then the caller's authorization line. The image-accept list is handed to the
 * shared request families. The other lists are assembled here from shared header constants and
 * local lines.
 */
#include "deviceops/upload_requests.h"

#include "deviceops/multipart_body.h"
#include "deviceops/request_families.h"

namespace nodequest {
namespace {

using namespace header_line;

constexpr const char* kNoCache = "Cache-Control: no-cache\r\n";

// One header line with its CRLF, e.g. line("Content-Length", "0") gives "Content-Length: 0\r\n".
std::string line(std::string_view name, std::string_view value) {
    return std::string(name) + ": " + std::string(value) + "\r\n";
}

std::string referer(std::string_view ip) {
    return line("Referer", "http://" + std::string(ip) + "/cgi-bin/server_upgrade.cgi");
}

// Accept, Referer, language and the MSIE 9.0 agent: the opening of the pages a browser sends from the
// device's upgrade page.
std::string refererOpening(std::string_view ip) {
    return kHtmlAccept + referer(ip) + kLanguage + kAgentMsie9;
}

// Each case concatenates its lines in a fixed order. Content-Length comes from contentLength only
// in the two multipart lists, and the start-upgrade list always sends 0.
std::string headersOf(UploadHeaders headers, std::string_view ip, std::size_t contentLength) {
    const std::string host = line("Host", ip);
    const std::string length = line("Content-Length", std::to_string(contentLength));
    const std::string multipart = line("Content-Type", MultipartContentType());
    switch (headers) {
        case UploadHeaders::BrowserProbe:
            return std::string(kHtmlAccept) + kLanguage + kAgentMsie9 + kEncoding + host;
        case UploadHeaders::ShortAnnounce:
            return host + "Accept: text/html, */*\r\n";
        case UploadHeaders::RefererPage:
            return refererOpening(ip) + kEncoding + host;
        case UploadHeaders::RestorePost:
            return "Accept-Language: en-US\r\n" + multipart + "User-Agent: Mozilla/4.0\r\n" + kEncoding +
                   host + length + kNoCache;
        case UploadHeaders::UploadPost:
            return refererOpening(ip) + multipart + kEncoding + host + length + kNoCache;
        case UploadHeaders::StartUpgrade:
            return refererOpening(ip) + "Content-Type: application/x-www-form-urlencoded\r\n" + kEncoding +
                   host + "Content-Length: 0\r\n" + kNoCache;
        // ComposeUploadRequest routes this list elsewhere before calling here, so this branch only
        // ever yields an empty header list.
        case UploadHeaders::ImageAccept:
            break;
    }
    return {};
}

}  // namespace

std::string ComposeUploadRequest(UploadHeaders headers, std::string_view requestLine, std::string_view ip,
                                 std::size_t contentLength, std::string_view authorizationLine) {
    if (headers == UploadHeaders::ImageAccept) {
        return ComposeRequest(RequestFamily::ImageAccept, requestLine, ip, authorizationLine);
    }
    // No CRLF is added after the headers, so the authorization line must carry the blank line that
    // ends the header block.
    return std::string(requestLine) + "\r\n" + headersOf(headers, ip, contentLength) +
           std::string(authorizationLine);
}

}  // namespace nodequest
