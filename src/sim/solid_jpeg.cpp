#include "sim/solid_jpeg.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace nodequest::sim {
namespace {

constexpr int kDcQuantizer = 8;  // an 8 by 8 block's DC is 8 times its mean level: this makes them equal
constexpr int kDcCategories = 12;
constexpr int kDcCodeBits = 4;  // every DC category has a 4-bit code: its own number

void segment(std::string& jpeg, std::uint8_t marker, std::string_view content) {
    const std::size_t length = content.size() + 2;
    jpeg +=
        {'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    jpeg += content;
}

void segment(std::string& jpeg, std::uint8_t marker, std::initializer_list<int> content) {
    std::string bytes;
    for (const int byte : content) {
        bytes += static_cast<char>(byte);
    }
    segment(jpeg, marker, bytes);
}

// The entropy-coded bits of one scan, with the 0x00 stuffed after each 0xFF byte.
class BitWriter {
  public:
    void put(unsigned bits, int count) {
        for (int at = count - 1; at >= 0; --at) {
            m_byte = static_cast<unsigned>((m_byte << 1) | ((bits >> at) & 1U));
            if (++m_filled == 8) {
                flush();
            }
        }
    }
    // Pads the last byte with one bits, as the format asks.
    std::string finish() {
        while (m_filled != 0) {
            put(1, 1);
        }
        return m_bytes;
    }

  private:
    void flush() {
        m_bytes += static_cast<char>(m_byte);
        if (m_byte == 0xFF) {
            m_bytes += '\0';
        }
        m_byte = 0;
        m_filled = 0;
    }

    std::string m_bytes;
    unsigned m_byte = 0;
    int m_filled = 0;
};

// One block of a level 0..255: its DC difference (the only block, so the value itself), then end of block.
void putBlock(BitWriter& bits, int level) {
    const int value = level - 128;
    int category = 0;
    while (category < kDcCategories && (1 << category) <= std::abs(value)) {
        ++category;
    }
    bits.put(static_cast<unsigned>(category), kDcCodeBits);
    if (category > 0) {
        const int coded = value >= 0 ? value : value + (1 << category) - 1;
        bits.put(static_cast<unsigned>(coded), category);
    }
    bits.put(0, 1);  // the AC table's only code: end of block
}

int level(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

}  // namespace

std::string SolidColourJpeg(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const double luma = 0.299 * red + 0.587 * green + 0.114 * blue;
    const int y = level(luma);
    const int cb = level(128 + 0.564 * (blue - luma));
    const int cr = level(128 + 0.713 * (red - luma));

    std::string jpeg = "\xFF\xD8";
    std::string quantizers(64, '\x01');  // the AC coefficients are all zero: any quantizer does
    quantizers.front() = static_cast<char>(kDcQuantizer);
    segment(jpeg, 0xDB, std::string(1, '\0') + quantizers);  // table 0, 8-bit values
    segment(jpeg, 0xC0, {8, 0, 8, 0, 8, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    segment(jpeg, 0xC4,
            {0x00, 0, 0,  0, kDcCategories, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7,
             8,    9, 10, 11});
    segment(jpeg, 0xC4, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    segment(jpeg, 0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});
    BitWriter bits;
    for (const int component : {y, cb, cr}) {
        putBlock(bits, component);
    }
    jpeg += bits.finish();
    jpeg += "\xFF\xD9";
    return jpeg;
}

}  // namespace nodequest::sim
