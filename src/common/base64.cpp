#include "common/base64.h"

#include <array>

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

}  // namespace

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

}  // namespace nodequest
