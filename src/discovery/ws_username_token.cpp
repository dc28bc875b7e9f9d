/*
 * Builds WS-Security UsernameToken credentials and the header that carries them, with its own
 * conversion between seconds since 1970 and ISO 8601 UTC text. MakeUsernameToken draws a nonce,
 * formats the device time through Iso8601Utc and digests both with PasswordDigest;
 * SecurityHeaderXml then writes the result. ParseIso8601 reads device times back into seconds with
 * the same calendar arithmetic.
 */
#include "discovery/ws_username_token.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "common/base64.h"
#include "common/markup_text.h"
#include "common/sha1.h"
#include "discovery/soap_xml.h"

namespace nodequest {
namespace {

constexpr std::size_t kNonceBytes = 16;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(int year, int month, int day) {
    // Counts years from March so the leap day falls last; for 1970-01-01: year 1969, era 4,
    // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - static_cast<int>(era * 400);
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int year;
    int month;
    int day;
};

// Inverse of daysFromCivil: 0 maps back to 1970-01-01 and -1 to 1969-12-31; the era division
// rounds toward minus infinity for negative day counts.
CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = static_cast<int>(days - era * 146097);
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {static_cast<int>(yearOfEra + era * 400) + (month <= 2 ? 1 : 0), month, day};
}

// Reads exactly `digits` decimal digits at `at`; `at` advances only on success, though `value` may
// hold partial digits after a failure.
bool readNumber(std::string_view text, std::size_t& at, std::size_t digits, int& value) {
    if (at + digits > text.size()) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    at += digits;
    return true;
}

bool expectChar(std::string_view text, std::size_t& at, char wanted) {
    if (at < text.size() && text[at] == wanted) {
        ++at;
        return true;
    }
    return false;
}

// The zone suffix in seconds east of UTC: "Z", "+hh:mm" or "-hh:mm".
std::optional<int> zoneOffset(std::string_view zone) {
    if (zone == "Z") {
        return 0;
    }
    std::size_t at = 1;
    int hours = 0;
    int minutes = 0;
    // Only the exact six-character form passes: "+05:30" gives 19800 and "-01:00" gives -3600,
    // while "+0530", "05:30" or an empty suffix fail.
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !readNumber(zone, at, 2, hours) ||
        !expectChar(zone, at, ':') || !readNumber(zone, at, 2, minutes) || hours > 23 || minutes > 59) {
        return std::nullopt;
    }
    const int offset = hours * 3600 + minutes * 60;
    return zone[0] == '+' ? offset : -offset;
}

}  // namespace

std::string PasswordDigest(std::string_view nonce, std::string_view created, std::string_view password) {
    std::string joined(nonce);
    joined.append(created).append(password);
    // The digest runs over the raw nonce bytes, not their Base64, joined in the order nonce,
    // Created, password; the 20-byte SHA-1 becomes 28 Base64 characters.
    const auto digest = Sha1(joined);
    return EncodeBase64(digest.data(), digest.size());
}

UsernameToken MakeUsernameToken(std::string_view user, std::string_view password, std::int64_t deviceUtc) {
    std::random_device random;
    UsernameToken token;
    token.user = std::string(user);
    token.nonce.resize(kNonceBytes);
    // Each of the 16 bytes takes the low 8 bits of its own random_device draw.
    for (char& byte : token.nonce) {
        byte = static_cast<char>(random() & 0xff);
    }
    // Built from deviceUtc, and the same text goes into both the digest and the header.
    token.created = Iso8601Utc(deviceUtc);
    token.digest = PasswordDigest(token.nonce, token.created, password);
    return token;
}

std::string SecurityHeaderXml(const UsernameToken& token) {
    // Uses the s: prefix for mustUnderstand, so the header must go inside an envelope that
    // declares s; digest and Created are inserted unescaped, which Base64 and the date form allow.
    return "<wsse:Security s:mustUnderstand=\"1\" xmlns:wsse=\"" + std::string(soap_ns::kSecurity) +
           "\" xmlns:wsu=\"" + std::string(soap_ns::kSecurityUtility) +
           "\"><wsse:UsernameToken><wsse:Username>" + EscapeMarkup(token.user) +
           "</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
           "oasis-200401-wss-username-token-profile-1.0#PasswordDigest\">" +
           token.digest +
           "</wsse:Password><wsse:Nonce EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
           "oasis-200401-wss-soap-message-security-1.0#Base64Binary\">" +
           EncodeBase64(token.nonce) + "</wsse:Nonce><wsu:Created>" + token.created +
           "</wsu:Created></wsse:UsernameToken></wsse:Security>";
}

std::int64_t SystemUtcSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
    // Leap seconds are not counted: second 60 gives the same value as second 0 of the next minute.
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string Iso8601Utc(std::int64_t seconds) {
    // Floor division places negative times on the previous day: -1 gives days -1, ofDay 86399 and
    // "1969-12-31T23:59:59Z".
    const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const int ofDay = static_cast<int>(seconds - days * 86400);
    const CivilDate date = civilFromDays(days);
    char text[32];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02dZ", date.year, date.month, date.day,
                  ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
    return text;
}

std::optional<std::int64_t> ParseIso8601(std::string_view text) {
    std::size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readNumber(text, at, 4, year) || !expectChar(text, at, '-') || !readNumber(text, at, 2, month) ||
        !expectChar(text, at, '-') || !readNumber(text, at, 2, day) || !expectChar(text, at, 'T') ||
        !readNumber(text, at, 2, hour) || !expectChar(text, at, ':') || !readNumber(text, at, 2, minute) ||
        !expectChar(text, at, ':') || !readNumber(text, at, 2, second)) {
        return std::nullopt;
    }
    // The day is checked only against 31, and second may be 60; both values then pass to
    // UtcSeconds as they are.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    // Fraction digits are skipped, not rounded; a "." with no digit after it fails.
    if (expectChar(text, at, '.')) {
        const std::size_t digitsFrom = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        if (at == digitsFrom) {
            return std::nullopt;
        }
    }
    const std::optional<int> zone = zoneOffset(text.substr(at));
    if (!zone) {
        return std::nullopt;
    }
    // Subtracting the offset turns local time into UTC: 12:00:00+05:30 becomes 06:30:00 UTC of the
    // same day.
    return UtcSeconds(year, month, day, hour, minute, second) - *zone;
}

}  // namespace nodequest
