#include "platform/time_zone_rules.h"

#include <cstdio>
#include <cstdlib>

namespace nodequest {
namespace {

constexpr std::size_t kRuleCap = 255;

bool isAsciiLetter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool isAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}

// Where the period name at `at` ends ("<…>" or three or more letters), npos when there is none.
std::size_t nameEnd(std::string_view rule, std::size_t at) {
    if (at < rule.size() && rule[at] == '<') {
        const std::size_t close = rule.find('>', at);
        return close == std::string_view::npos ? close : close + 1;
    }
    std::size_t end = at;
    while (end < rule.size() && isAsciiLetter(rule[end])) {
        ++end;
    }
    return end - at >= 3 ? end : std::string_view::npos;
}

// Where the offset at `at` ([+-]hh[:mm[:ss]]) ends, npos when there is none.
std::size_t offsetEnd(std::string_view rule, std::size_t at) {
    if (at < rule.size() && (rule[at] == '+' || rule[at] == '-')) {
        ++at;
    }
    if (at >= rule.size() || !isAsciiDigit(rule[at])) {
        return std::string_view::npos;
    }
    while (at < rule.size() && (isAsciiDigit(rule[at]) || rule[at] == ':')) {
        ++at;
    }
    return at;
}

// "1", "-5:30": a POSIX offset, whose sign is that of minutes added to local time to get UTC.
std::string offsetText(int minutes) {
    const int whole = std::abs(minutes);
    char text[16];
    if (whole % 60 == 0) {
        std::snprintf(text, sizeof(text), "%s%d", minutes < 0 ? "-" : "", whole / 60);
    } else {
        std::snprintf(text, sizeof(text), "%s%d:%02d", minutes < 0 ? "-" : "", whole / 60, whole % 60);
    }
    return text;
}

// "<+01>", "<-0330>": a period named by its UTC offset, the opposite sign of the POSIX offset.
std::string offsetName(int minutes) {
    const int east = -minutes;
    const int whole = std::abs(east);
    char text[16];
    if (whole % 60 == 0) {
        std::snprintf(text, sizeof(text), "<%c%02d>", east < 0 ? '-' : '+', whole / 60);
    } else {
        std::snprintf(text, sizeof(text), "<%c%02d%02d>", east < 0 ? '-' : '+', whole / 60, whole % 60);
    }
    return text;
}

std::string changeText(const ZoneChange& change) {
    char text[48];
    std::snprintf(text, sizeof(text), ",M%d.%d.%d/%d:%02d", change.month, change.week, change.weekday,
                  change.hour, change.minute);
    return text;
}

bool validChange(const std::optional<ZoneChange>& change) {
    return change && change->month >= 1 && change->month <= 12 && change->week >= 1 && change->week <= 5 &&
           change->weekday >= 0 && change->weekday <= 6 && change->hour >= 0 && change->hour <= 24 &&
           change->minute >= 0 && change->minute <= 59;
}

}  // namespace

bool IsPosixTimeZoneRule(std::string_view text) {
    const std::size_t end = nameEnd(text, 0);
    return text.size() <= kRuleCap && end != std::string_view::npos &&
           offsetEnd(text, end) != std::string_view::npos;
}

bool PosixRuleHasDaylightSaving(std::string_view rule) {
    if (!IsPosixTimeZoneRule(rule)) {
        return false;
    }
    const std::size_t afterOffset = offsetEnd(rule, nameEnd(rule, 0));
    return nameEnd(rule, afterOffset) != std::string_view::npos;
}

std::string TzifFooterRule(std::string_view bytes) {
    // Version 2 and later files end with "\n<rule>\n" after the second set of tables.
    if (bytes.size() < 6 || bytes.substr(0, 4) != "TZif" || bytes[4] < '2' || bytes.back() != '\n') {
        return {};
    }
    const std::size_t start = bytes.rfind('\n', bytes.size() - 2);
    if (start == std::string_view::npos) {
        return {};
    }
    const std::string_view rule = bytes.substr(start + 1, bytes.size() - start - 2);
    for (const char character : rule) {
        if (character < 0x20 || character > 0x7e) {
            return {};
        }
    }
    return IsPosixTimeZoneRule(rule) ? std::string(rule) : std::string();
}

std::string PosixRuleOf(const ZoneBiases& zone) {
    const int standard = zone.biasMinutes + zone.standardBiasMinutes;
    std::string rule = offsetName(standard) + offsetText(standard);
    if (!validChange(zone.daylightStart) || !validChange(zone.standardStart)) {
        return rule;
    }
    const int daylight = zone.biasMinutes + zone.daylightBiasMinutes;
    return rule + offsetName(daylight) + offsetText(daylight) + changeText(*zone.daylightStart) +
           changeText(*zone.standardStart);
}

}  // namespace nodequest
