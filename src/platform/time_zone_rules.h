#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nodequest {

// Whether TZ text is a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3", "<+0530>-5:30", "UTC0") rather than
// the name of a zone file ("Europe/Berlin", ":Europe/Berlin").
bool IsPosixTimeZoneRule(std::string_view text);

// Whether a POSIX rule names a daylight-saving period after its standard offset.
bool PosixRuleHasDaylightSaving(std::string_view rule);

// The POSIX rule a TZif file of version 2 or later ends with, "" when it has none or is no TZif file.
std::string TzifFooterRule(std::string_view bytes);

// A yearly change of offset as Windows describes it: the weekday (0 Sunday) of the week-th week (5: the
// last) of the month, at a local time.
struct ZoneChange {
    int month = 0;
    int week = 0;
    int weekday = 0;
    int hour = 0;
    int minute = 0;
};

// A zone as Windows describes it: minutes to add to local time to get UTC, plus the extra bias of each
// period, and the two changes when the zone keeps daylight-saving time.
struct ZoneBiases {
    int biasMinutes = 0;
    int standardBiasMinutes = 0;
    int daylightBiasMinutes = 0;
    std::optional<ZoneChange> daylightStart;
    std::optional<ZoneChange> standardStart;
};

// The POSIX rule of such a zone; its periods are named by their UTC offsets ("<+01>-1<+02>-2,M3.5.0/2,…")
// since Windows' own names ("W. Europe Standard Time") are not valid in a rule.
std::string PosixRuleOf(const ZoneBiases& zone);

}  // namespace nodequest
