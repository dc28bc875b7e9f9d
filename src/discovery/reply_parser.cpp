/*
 * Parses the comma-separated device texts of decoded discovery answers into records and shows them
 * in a DeviceTable. ParserPlainPkg walks the NUL-separated texts, fills a record per text through
 * ParseReplyText, drops texts whose ip and mac are already listed, applies the project filter and
 * writes accepted devices with WriteDeviceRow. A token failing its field's check in acceptsToken
 * is skipped and the next token is tried for the same field. The table's nextRow and device list
 * carry over between calls, so later answers keep filling rows in order.
 */
#include "discovery/reply_parser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <optional>

#include "discovery/packet_codec.h"
#include "platform/ipv4.h"

namespace nodequest {
namespace {

// The family word, the text before the first comma, keeps at most 31 characters.
constexpr std::size_t kFamilyWordRetained = 31;

// Every empty field becomes a single space, so no field is lost when the text is split.
std::string fillEmptyFields(std::string_view text) {
    std::string filled;
    filled.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        filled += text[i];
        // Example: "a,,b" becomes "a, ,b" and ",,," becomes ", , ,"; a comma at the very end gets
        // no space.
        if (text[i] == ',' && i + 1 < text.size() && text[i + 1] == ',') {
            filled += ' ';
        }
    }
    return filled;
}

// Splits at "," and line feeds; runs of separators yield no empty tokens.
std::vector<std::string_view> splitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(",\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) {
            tokens.push_back(text.substr(start, stop - start));
        }
        start = stop + 1;
    }
    return tokens;
}

// Decimal value of the leading digits (after blanks and a sign), saturated; nullopt without digits.
std::optional<long long> leadingInteger(std::string_view token) {
    std::size_t i = 0;
    while (i < token.size() && std::isspace(static_cast<unsigned char>(token[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
        negative = token[i] == '-';
        ++i;
    }
    if (i >= token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i) {
        // Once past 10^12 the value stops growing, so long digit runs cannot overflow; "  -42x"
        // gives -42.
        value = value > 1'000'000'000'000LL ? value : value * 10 + (token[i] - '0');
    }
    return negative ? -value : value;
}

bool acceptsToken(std::size_t fieldIndex, std::string_view token) {
    switch (fieldIndex) {
        case 3:  // ip
        case 5:  // netmask
            return ParseDottedAddress(std::string(token)).has_value();
        case 4: {  // trigger_port: the decimal value, as the C runtime reads it, within 0..65535
            // A token without digits counts as 0 and is accepted, so "abc" fills the port field.
            const long long value = leadingInteger(token).value_or(0);
            return value >= 0 && value <= 65535;
        }
        case 8:  // mac
            return GetMacFromCString(token);
        default:
            return true;
    }
}

}  // namespace

// Accepted devices fill rows from nextRow, so rows start again at 1; projectFilter is left as it
// was.
void DeviceTable::reset() {
    devices.clear();
    grid.clearRows(2);
    nextRow = 1;
}

const tComUnitInfo* DeviceTable::findRecord(std::string_view ip, std::string_view mac) const {
    for (const auto& record : devices) {
        if (fieldText(record.ip) == ip && fieldText(record.mac) == mac) {
            return &record;
        }
    }
    return nullptr;
}

int ParseReplyText(std::string_view text, tComUnitInfo& record, Log& log) {
    const std::string filled = fillEmptyFields(text);
    const std::size_t firstComma = filled.find(',');
    int flag = -1;
    if (firstComma != std::string::npos) {
        const std::string_view family =
            std::string_view(filled).substr(0, std::min(firstComma, kFamilyWordRetained));
        const auto tokens = splitTokens(std::string_view(filled).substr(firstComma + 1));
        if (!tokens.empty()) {
            const auto value = leadingInteger(tokens.front());
            // A value outside int keeps the flag at -1, as does a text without a comma.
            if (value && *value >= INT_MIN && *value <= INT_MAX) {
                flag = static_cast<int>(*value);
            }
        }
        std::size_t field = 0;
        for (std::size_t i = 1; i < tokens.size() && field < kRecordFieldCount; ++i) {
            if (!acceptsToken(field, tokens[i])) {
                continue;
            }
            setRecordField(record, field, tokens[i]);
            // The family word is stored only once an ip token is accepted.
            if (field == 3) {
                setField(record.family, family);
            }
            ++field;
        }
    }
    if (flag == 0 || flag == 1) {
        return flag;
    }
    log.printf("flag(%02d) not implemented.\n", flag);
    return -1;
}

bool GetMacFromCString(std::string_view text) {
    // Example: "00:11:22:33:44:55" has five colons and passes; the digits between are not checked.
    for (int found = 0; found < 5; ++found) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            return false;
        }
        text.remove_prefix(colon + 1);
    }
    return true;
}

bool MatchesProjectFilter(std::string_view value, std::string_view projectFilter) {
    return value == projectFilter || projectFilter == kAllProjects ||
           (projectFilter == "NVR/VSS" && (value == "NVR" || value == "VSS")) ||
           (projectFilter == "IP-Cam" && value == "MegaPixelCamera") ||
           (projectFilter == "Video-Server" && value == "VideoServer");
}

bool FirmwareFromNote(std::string_view note, std::string& firmware) {
    std::size_t skip;
    // The skip counts from the note's start, not from where the marker was found: "dhcp;V1.2;x"
    // gives firmware "V1.2". Only lowercase "static;" is recognised.
    if (note.find("dhcp;") != std::string_view::npos || note.find("DHCP;") != std::string_view::npos) {
        skip = 5;
    } else if (note.find("static;") != std::string_view::npos) {
        skip = 7;
    } else {
        return false;
    }
    const std::string_view rest = note.substr(std::min(skip, note.size()));
    firmware = std::string(rest.substr(0, rest.find(';')));
    return true;
}

void WriteDeviceRow(GridModel& grid, int row, const tComUnitInfo& record) {
    for (int column = kColModel; column <= kColMac; ++column) {
        static constexpr std::size_t kFieldOfColumn[] = {0, 1, 2, 3, 4, 5, 8};
        grid.setCell(column, row, recordFieldText(record, kFieldOfColumn[column]));
    }
    std::string firmware;
    // Without a marker the firmware cell is not written, so it keeps what the grid held.
    if (FirmwareFromNote(fieldText(record.note), firmware)) {
        grid.setCell(kColFirmware, row, firmware);
    }
}

void ForEachPlainText(const char* buffer, std::size_t length,
                      const std::function<void(std::string_view)>& visit) {
    std::size_t offset = 0;
    while (offset < length) {
        const std::string_view text(buffer + offset, strnlen(buffer + offset, length - offset));
        visit(text);
        // Steps past the NUL, then stops at a second one: "a\0b\0\0" visits "a" and "b".
        offset += text.size() + 1;
        if (offset >= length || buffer[offset] == '\0') {
            break;
        }
    }
}

int ParserPlainPkg(const char* buffer, std::size_t length, DeviceTable& table, Log& log) {
    int newTexts = 0;
    ForEachPlainText(buffer, length, [&](std::string_view text) {
        tComUnitInfo record = EmptyRecord();
        // Duplicates are checked only against stored devices, so a device the filter hides is
        // counted again each time it repeats.
        if (ParseReplyText(text, record, log) != kFlagDeviceInfo ||
            table.findRecord(fieldText(record.ip), fieldText(record.mac)) != nullptr) {
            return;
        }
        // Counted before the filter, so the return value includes devices the filter hides.
        ++newTexts;
        if (!MatchesProjectFilter(fieldText(record.proj), table.projectFilter) &&
            !MatchesProjectFilter(fieldText(record.name), table.projectFilter)) {
            return;
        }
        const int row = table.nextRow;
        WriteDeviceRow(table.grid, row, record);
        table.nextRow = row + 1;
        table.grid.setRowCount(table.nextRow);
        table.devices.push_back(record);
    });
    return newTexts;
}

}  // namespace nodequest
