#include "platform/time_zone.h"

#include <windows.h>

#include "platform/time_zone_rules.h"

namespace nodequest {
namespace {

// Windows gives a yearly change as a SYSTEMTIME whose wDay is the week of the month (5: the last) when
// wYear is 0; a change on a fixed date has no POSIX "M" form and is left out.
std::optional<ZoneChange> yearlyChange(const SYSTEMTIME& time) {
    if (time.wMonth == 0 || time.wYear != 0) {
        return std::nullopt;
    }
    return ZoneChange{time.wMonth, time.wDay, time.wDayOfWeek, time.wHour, time.wMinute};
}

}  // namespace

std::string ThisComputerTimeZone() {
    TIME_ZONE_INFORMATION information{};
    if (GetTimeZoneInformation(&information) == TIME_ZONE_ID_INVALID) {
        return "UTC0";
    }
    ZoneBiases zone;
    zone.biasMinutes = static_cast<int>(information.Bias);
    zone.standardBiasMinutes = static_cast<int>(information.StandardBias);
    zone.daylightBiasMinutes = static_cast<int>(information.DaylightBias);
    zone.daylightStart = yearlyChange(information.DaylightDate);
    zone.standardStart = yearlyChange(information.StandardDate);
    return PosixRuleOf(zone);
}

}  // namespace nodequest
