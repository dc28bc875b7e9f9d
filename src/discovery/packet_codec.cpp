#include "discovery/packet_codec.h"

#include <array>
#include <cstring>

#include "discovery/md5.h"

namespace nodequest {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& value : table) {
        value = -1;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}
constexpr auto kDecodeTable = makeDecodeTable();

// The credential text with everything after the ID hidden, so the password never reaches the log.
std::string maskedCredential(std::string_view idpw) {
    const std::size_t colon = idpw.find(':');
    return colon == std::string_view::npos ? std::string(idpw) : std::string(idpw.substr(0, colon)) + ":***";
}

std::string formatShortPacket(std::string_view family, int flag) {
    char flagText[16];
    std::snprintf(flagText, sizeof(flagText), "%02d", flag);
    return std::string(family) + "," + flagText + ",????";
}

}  // namespace

int InvertBytes(std::uint8_t* buffer, std::size_t count) {
    if (buffer == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        buffer[i] = static_cast<std::uint8_t>(~buffer[i]);
    }
    return 0;
}

std::string EncodeBase64(const std::uint8_t* input, std::size_t count) {
    std::string encoded;
    encoded.reserve((count + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const std::uint32_t group = input[i] << 16 | input[i + 1] << 8 | input[i + 2];
        encoded += kAlphabet[group >> 18 & 63];
        encoded += kAlphabet[group >> 12 & 63];
        encoded += kAlphabet[group >> 6 & 63];
        encoded += kAlphabet[group & 63];
    }
    const std::size_t rest = count - i;
    if (rest > 0) {
        const std::uint32_t group = input[i] << 16 | (rest == 2 ? input[i + 1] << 8 : 0);
        encoded += kAlphabet[group >> 18 & 63];
        encoded += kAlphabet[group >> 12 & 63];
        encoded += rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        encoded += '=';
    }
    return encoded;
}

std::string EncodeBase64(std::string_view input) {
    return EncodeBase64(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::size_t DecodeBase64(std::uint8_t* output, std::size_t capacity, std::string_view input,
                         std::size_t limit) {
    std::size_t written = 0;
    std::size_t taken = 0;
    std::uint32_t group = 0;
    int groupSize = 0;
    auto put = [&](std::uint8_t byte) {
        if (written < capacity) {
            output[written++] = byte;
        }
    };
    for (const char character : input) {
        if (taken >= limit || character == '=') {
            break;
        }
        const int value = kDecodeTable[static_cast<unsigned char>(character)];
        if (value < 0) {
            continue;
        }
        ++taken;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++groupSize == 4) {
            put(static_cast<std::uint8_t>(group >> 16));
            put(static_cast<std::uint8_t>(group >> 8));
            put(static_cast<std::uint8_t>(group));
            group = 0;
            groupSize = 0;
        }
    }
    if (groupSize >= 2) {
        group <<= 6 * (4 - groupSize);
        put(static_cast<std::uint8_t>(group >> 16));
        if (groupSize == 3) {
            put(static_cast<std::uint8_t>(group >> 8));
        }
    }
    return written;
}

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

int BuildDiscoveryPacket(int flag, const tComUnitInfo* pInfo, std::string& payload, const FamilyWord& family,
                         Log& log) {
    payload.clear();
    std::string text = DiscoveryPacketText(flag, pInfo, family, log);
    if (text.size() >= kPacketBufferSize) {
        text.resize(kPacketBufferSize - 1);  // the plain-text work buffer holds 65535 characters
    }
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
