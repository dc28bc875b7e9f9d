#include "deviceops/upload_reply_codes.h"

#include <array>
#include <cstdio>
#include <string>

#include "deviceops/reply_text.h"

namespace nodequest {
namespace {

constexpr std::string_view kBuildDateKey = "root.Properties.Firmware.BuildDate";
constexpr std::string_view kPtzKey = "root.Properties.PTZ.PTZ";
constexpr int kLastOldFirmwareDate = 20110930;
constexpr int kPtzFirmwareDate = 20120600;

int monthNumber(const char* name) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (std::string_view(name) == kMonths[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

// `length` characters of the reply from the key on, as a terminated text for sscanf.
std::string excerpt(std::string_view reply, std::size_t at, std::size_t length) {
    return std::string(reply.substr(at, length));
}

// A status line of 400 or above: the device refused the request (401 after the retry, 400, 404, 500).
bool refusedByStatus(std::string_view reply) {
    if (reply.rfind("HTTP/", 0) != 0) {
        return false;
    }
    const std::size_t space = reply.find(' ');
    return space != std::string_view::npos && space + 1 < reply.size() && reply[space + 1] >= '4' &&
           reply[space + 1] <= '9';
}

}  // namespace

int PlatformCode(std::string_view reply) {
    if (Contains(reply, "A5S55") || Contains(reply, "A5S66") || Contains(reply, "A5S88")) {
        return 1;
    }
    if (Contains(reply, "S255") || Contains(reply, "S266") || Contains(reply, "S288")) {
        return 4;
    }
    return Contains(reply, "Unkown type") ? 2 : 0;
}

int FirmwareDateCode(std::string_view reply, Log& log) {
    const std::size_t dateAt = reply.find(kBuildDateKey);
    if (dateAt == std::string_view::npos) {
        return 0;
    }
    const std::string dateText = excerpt(reply, dateAt, 50);
    char month[51] = {};
    int day = 0;
    int year = 0;
    // Nine digits always fit an int, and the date number of any such year fits a long long.
    std::sscanf(dateText.c_str(), "root.Properties.Firmware.BuildDate=%50s %9d %9d", month, &day, &year);
    const long long date = year * 10000LL + monthNumber(month) * 100 + day;
    int code = date <= kLastOldFirmwareDate ? 1 : 0;

    char ptz[16] = {};
    const std::size_t ptzAt = reply.find(kPtzKey);
    if (ptzAt != std::string_view::npos) {
        std::sscanf(excerpt(reply, ptzAt, 45).c_str(), "root.Properties.PTZ.PTZ=%15s", ptz);
    }
    if (date > kPtzFirmwareDate && std::string_view(ptz) == "P/T/Z") {
        code += 16;
    }
    log.printf("FWDate = %s", dateText.c_str());
    log.printf("Date = %lld", date);
    log.printf("PTZ = %s", ptz);
    return code;
}

ExchangeOutcome UploadModeOutcome(std::string_view mode, std::string_view reply, bool peerClosed, Log& log) {
    if (mode == kModeCheckPlatform) {
        return ExchangeOutcome{PlatformCode(reply), false};
    }
    if (mode == kModeFirmwareDate) {
        return ExchangeOutcome{FirmwareDateCode(reply, log), false};
    }
    if (Contains(reply, "OK")) {
        return EmptyModeOutcome(reply);
    }
    if (Contains(reply, "503 Service Unavailable")) {
        return {};
    }
    // A device that closes after taking a file without an answer may be restarting into it; one that
    // answers with an error status has not taken the file.
    return ExchangeOutcome{mode == kModePost && peerClosed && !refusedByStatus(reply) ? 1 : 0, false};
}

}  // namespace nodequest
