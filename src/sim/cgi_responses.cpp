/*
 * Builds the plain-text HTTP answers the simulated device sends and names its fixed command pages.
 */
#include "sim/cgi_responses.h"

#include <array>

namespace nodequest::sim {

std::string HttpAnswer(std::string_view status, std::string_view body, std::string_view extraHeaders) {
    // Extra headers go before Content-Type; Content-Length is always the body's byte count.
    return "HTTP/1.1 " + std::string(status) + "\r\nServer: nodequest-devsim\r\n" +
           std::string(extraHeaders) +
           "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + std::string(body);
}

std::string FirmwareParameterBody(std::string_view firmware) {
    return "root.Properties.Firmware.Version=" + std::string(firmware) + "\r\n";
}

bool IsCommandPage(std::string_view path) {
    constexpr std::array<std::string_view, 4> kPages{"/cgi-bin/admin/restart.cgi", "/cgi-bin/reboot.cgi",
                                                     "/cgi-bin/admin/factorydefault.cgi",
                                                     "/cgi-bin/partialdefault.cgi"};
    for (std::string_view page : kPages) {
        // Exact match on the whole target, so one of these pages with a query string is not a
        // command page.
        if (path == page) {
            return true;
        }
    }
    return false;
}

}  // namespace nodequest::sim
