#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace nodequest {

// SHA-256 (FIPS 180-4), fed in pieces: a received file is hashed as it arrives, never held whole.
class Sha256 {
  public:
    Sha256();
    void update(std::string_view bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();
    // The digest as 64 lowercase hexadecimal digits.
    std::string finishHex();

  private:
    void processBlock(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_blockFill = 0;
    std::uint64_t m_totalBytes = 0;
};

}  // namespace nodequest
