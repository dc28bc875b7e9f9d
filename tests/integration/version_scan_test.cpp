#include "sim/version_scan.h"

#include <gtest/gtest.h>

namespace nodequest::sim {
namespace {

std::string scanned(const std::string& bytes, std::size_t piece) {
    VersionScan scan;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        scan.feed(std::string_view(bytes).substr(at, piece));
    }
    return scan.found();
}

TEST(VersionScan, FindsTheFirstVersionStringAcrossPieces) {
    const struct {
        std::string bytes;
        std::string version;
    } cases[] = {
        {std::string("\x7f"
                     "ELF") +
             std::string(2, '\0') + " firmware V2.1.0 build 7",
         "V2.1.0"},
        {"V3.4", "V3.4"},
        {"name=V10.20.30.40;V9.9", "V10.20.30.40"},
        {"MV2.0 V2 V.1 V1. then V5.6.7", "V5.6.7"},
        {"V1.2a V1.3", "V1.3"},
        {"no version here", ""},
        {"V1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17", ""},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
            EXPECT_EQ(scanned(c.bytes, piece), c.version) << c.bytes << " in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace nodequest::sim
