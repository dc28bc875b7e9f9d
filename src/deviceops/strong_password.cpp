#include "deviceops/strong_password.h"

#include <array>

namespace nodequest {
namespace {

// Enough bytes for a password in almost every case; a source that keeps giving only bytes to throw away
// is broken, not unlucky.
constexpr std::size_t kBatchBytes = 32;
constexpr int kMostBatches = 64;

}  // namespace

std::optional<std::string> GenerateStrongPassword(const RandomSource& source) {
    constexpr unsigned kSize = kStrongPasswordAlphabet.size();
    constexpr unsigned kUnbiasedLimit = 256 - 256 % kSize;
    std::string password;
    std::array<std::uint8_t, kBatchBytes> bytes{};
    for (int batch = 0; batch < kMostBatches && password.size() < kStrongPasswordLength; ++batch) {
        if (!source(bytes)) {
            return std::nullopt;
        }
        for (const std::uint8_t byte : bytes) {
            if (byte < kUnbiasedLimit && password.size() < kStrongPasswordLength) {
                password += kStrongPasswordAlphabet[byte % kSize];
            }
        }
    }
    if (password.size() < kStrongPasswordLength) {
        return std::nullopt;
    }
    return password;
}

}  // namespace nodequest
