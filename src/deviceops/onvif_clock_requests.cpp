#include "deviceops/onvif_clock_requests.h"

#include "common/markup_text.h"
#include "discovery/onvif_date_time.h"
#include "discovery/soap_xml.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

constexpr std::size_t kDnsNameCap = 253;
constexpr std::size_t kLabelCap = 63;

bool isLabelCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '-';
}

bool validLabel(std::string_view label) {
    if (label.empty() || label.size() > kLabelCap || label.front() == '-' || label.back() == '-') {
        return false;
    }
    for (const char character : label) {
        if (!isLabelCharacter(character)) {
            return false;
        }
    }
    return true;
}

bool validDnsName(std::string_view name) {
    if (name.empty() || name.size() > kDnsNameCap ||
        name.find_first_not_of("0123456789.") == std::string_view::npos) {
        return false;
    }
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        if (!validLabel(name.substr(start, dot - start))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

std::string element(std::string_view name, std::string_view content) {
    return "<" + std::string(name) + ">" + std::string(content) + "</" + std::string(name) + ">";
}

}  // namespace

std::optional<NtpServer> ParseNtpServer(std::string_view text) {
    if (ParseDottedAddress(std::string(text))) {
        return NtpServer{std::string(text), false};
    }
    if (validDnsName(text)) {
        return NtpServer{std::string(text), true};
    }
    return std::nullopt;
}

std::string SetSystemDateAndTimeBody(const ClockRequest& request) {
    std::string content = element("tds:DateTimeType", request.ntp ? "NTP" : "Manual") +
                          element("tds:DaylightSavings", request.daylightSavings ? "true" : "false");
    if (request.timeZone) {
        content += element("tds:TimeZone", element("tt:TZ", EscapeMarkup(*request.timeZone)));
    }
    if (!request.ntp) {
        content += element("tds:UTCDateTime", OnvifDateTimeXml(request.utc));
    }
    return element("tds:SetSystemDateAndTime", content);
}

std::string SetNtpBody(const NtpServer& server) {
    const std::string host = server.dnsName
                                 ? element("tt:Type", "DNS") + element("tt:DNSname", server.host)
                                 : element("tt:Type", "IPv4") + element("tt:IPv4Address", server.host);
    return element("tds:SetNTP", element("tds:FromDHCP", "false") + element("tds:NTPManual", host));
}

}  // namespace nodequest
