/*
 * Builds and decodes discovery packets. A comma-separated text is made in either a short search
 * form or a 14-field record form. That text, with its terminating NUL, has each byte complemented
 * and is then Base64-encoded; decoding reverses both steps into a caller's buffer. The record form
 * carries an MD5 hex of the credential field rather than the field itself, and the log shows the
 * credential only up to its colon.
 */
#include "discovery/packet_codec.h"

#include <cstring>

#include "common/base64.h"
#include "common/md5.h"

namespace nodequest {
namespace {

// The credential text with everything after the ID hidden, so the password never reaches the log.
std::string maskedCredential(std::string_view idpw) {
    // With no colon, the whole text is returned as it is.
    const std::size_t colon = idpw.find(':');
    return colon == std::string_view::npos ? std::string(idpw) : std::string(idpw.substr(0, colon)) + ":***";
}

std::string formatShortPacket(std::string_view family, int flag) {
    char flagText[16];
    std::snprintf(flagText, sizeof(flagText), "%02d", flag);
    return std::string(family) + "," + flagText + ",????";
}

}  // namespace

// Applying it twice restores the bytes; a count of zero leaves the buffer untouched and returns 0.
int InvertBytes(std::uint8_t* buffer, std::size_t count) {
    if (buffer == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        buffer[i] = static_cast<std::uint8_t>(~buffer[i]);
    }
    return 0;
}

// The family word and flag, eleven record fields by index, then lastField, for 14 fields. For
// example, flag 1 gives "<family>,01,<model>,…,<note>,<last>".
std::string FormatRecordPacket(const tComUnitInfo& info, int flag, std::string_view lastField) {
    char flagText[16];
    std::snprintf(flagText, sizeof(flagText), "%02d", flag);
    std::string text(fieldText(info.family));
    text += ',';
    text += flagText;
    for (std::size_t index = 0; index < 11; ++index) {  // model ... note
        text += ',';
        text += recordFieldText(info, index);
    }
    text += ',';
    text += lastField;
    return text;
}

// A flag-0 search takes the configured family word. A flag-2 search takes the record's own family
// when a record is given, else the default word. Flags 1 and 3 need a record.
std::string DiscoveryPacketText(int flag, const tComUnitInfo* pInfo, const FamilyWord& family, Log& log) {
    switch (flag) {
        case kFlagSearch:
            return formatShortPacket(family.text(), flag);
        case kFlagRelayedSearch:
            return formatShortPacket(pInfo ? fieldText(pInfo->family) : kDefaultFamilyWord, flag);
        case kFlagDeviceInfo:
        case kFlagNetworkSetup: {
            if (pInfo == nullptr) {
                log.printf("Invalid pInfo [%d]", flag);
                return {};
            }
            // The last field is the MD5 hex of the credential field.
            std::string text = FormatRecordPacket(*pInfo, flag, Md5Hex(fieldText(pInfo->idpw)));
            log.printf("pInfo->idpw[%s]", maskedCredential(fieldText(pInfo->idpw)).c_str());
            log.printf("[%s]", text.c_str());
            return text;
        }
        default:
            log.printf("Undefined flag = %d", flag);
            return {};
    }
}

// payload is cleared first, so it is empty whenever -1 is returned.
int BuildDiscoveryPacket(int flag, const tComUnitInfo* pInfo, std::string& payload, const FamilyWord& family,
                         Log& log) {
    payload.clear();
    std::string text = DiscoveryPacketText(flag, pInfo, family, log);
    if (text.size() >= kPacketBufferSize) {
        text.resize(kPacketBufferSize - 1);  // the plain-text work buffer holds 65535 characters
    }
    // Checked after truncation. An empty text comes only from a flag or record that
    // DiscoveryPacketText refused.
    if (text.empty()) {
        return -1;
    }
    log.printf("buffer = \"%s\"\n", text.c_str());
    std::string bytes = text;
    bytes.push_back('\0');  // the terminating NUL travels too, inverted to 0xFF
    InvertBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    payload = EncodeBase64(bytes);
    return payload.empty() ? -1 : 0;
}

// Returns 0 without writing anything when there is no buffer or no room. Decoding stops at
// capacity-1 bytes, and the memset leaves the last byte zero.
std::size_t DecodeDiscoveryPayload(std::string_view payload, char* plain, std::size_t capacity,
                                   std::size_t limit) {
    if (plain == nullptr || capacity == 0) {
        return 0;
    }
    std::memset(plain, 0, capacity);
    auto* bytes = reinterpret_cast<std::uint8_t*>(plain);
    const std::size_t decoded = DecodeBase64(bytes, capacity - 1, payload, limit);
    InvertBytes(bytes, decoded);
    return decoded;
}

}  // namespace nodequest
