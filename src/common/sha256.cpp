#include "common/sha256.h"

#include <algorithm>
#include <cstring>

namespace nodequest {
namespace {

constexpr std::uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

std::uint32_t rotateRight(std::uint32_t value, int count) {
    return (value >> count) | (value << (32 - count));
}

}  // namespace

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::update(std::string_view bytes) {
    m_totalBytes += bytes.size();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    if (m_blockFill > 0) {
        const std::size_t take = std::min(left, m_block.size() - m_blockFill);
        std::memcpy(m_block.data() + m_blockFill, data, take);
        m_blockFill += take;
        data += take;
        left -= take;
        if (m_blockFill < m_block.size()) {
            return;
        }
        processBlock(m_block.data());
        m_blockFill = 0;
    }
    // Whole blocks straight from the input: a received file is hashed at the speed it arrives.
    for (; left >= m_block.size(); data += m_block.size(), left -= m_block.size()) {
        processBlock(data);
    }
    std::memcpy(m_block.data(), data, left);
    m_blockFill = left;
}

std::array<std::uint8_t, 32> Sha256::finish() {
    const std::uint64_t totalBits = m_totalBytes * 8;
    m_block[m_blockFill++] = 0x80;
    if (m_blockFill > 56) {
        std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(m_blockFill), m_block.end(), 0);
        processBlock(m_block.data());
        m_blockFill = 0;
    }
    std::fill(m_block.begin() + static_cast<std::ptrdiff_t>(m_blockFill), m_block.begin() + 56, 0);
    for (int index = 0; index < 8; ++index) {
        m_block[56 + index] = static_cast<std::uint8_t>(totalBits >> (56 - 8 * index));
    }
    processBlock(m_block.data());
    std::array<std::uint8_t, 32> digest{};
    for (std::size_t index = 0; index < digest.size(); ++index) {
        digest[index] = static_cast<std::uint8_t>(m_state[index / 4] >> (24 - 8 * (index % 4)));
    }
    return digest;
}

std::string Sha256::finishHex() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : finish()) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

void Sha256::processBlock(const std::uint8_t* block) {
    std::uint32_t words[64];
    for (int index = 0; index < 16; ++index) {
        words[index] = std::uint32_t(block[index * 4]) << 24 | std::uint32_t(block[index * 4 + 1]) << 16 |
                       std::uint32_t(block[index * 4 + 2]) << 8 | std::uint32_t(block[index * 4 + 3]);
    }
    for (int index = 16; index < 64; ++index) {
        const std::uint32_t w15 = words[index - 15];
        const std::uint32_t w2 = words[index - 2];
        const std::uint32_t s0 = rotateRight(w15, 7) ^ rotateRight(w15, 18) ^ (w15 >> 3);
        const std::uint32_t s1 = rotateRight(w2, 17) ^ rotateRight(w2, 19) ^ (w2 >> 10);
        words[index] = words[index - 16] + s0 + words[index - 7] + s1;
    }
    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    std::uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
    for (int index = 0; index < 64; ++index) {
        const std::uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
        const std::uint32_t choose = (e & f) ^ (~e & g);
        const std::uint32_t first = h + s1 + choose + kRound[index] + words[index];
        const std::uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        h = g;
        g = f;
        f = e;
        e = d + first;
        d = c;
        c = b;
        b = a;
        a = first + s0 + majority;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
    m_state[5] += f;
    m_state[6] += g;
    m_state[7] += h;
}

}  // namespace nodequest
