#include "discovery/relay_box.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(RelayBox, LeavingWithANewAddressAddsItSortedAndKnownOrEmptyTextsChangeNothing) {
    RelayBox box;
    box.items = {"10.0.0.9", "<Customized>"};
    const std::pair<const char*, std::vector<std::string>> steps[] = {
        {"192.168.0.7", {"10.0.0.9", "192.168.0.7", "<Customized>"}},
        {"10.0.0.9", {"10.0.0.9", "192.168.0.7", "<Customized>"}},
        {"", {"10.0.0.9", "192.168.0.7", "<Customized>"}},
        {"1.2.3.4", {"1.2.3.4", "10.0.0.9", "192.168.0.7", "<Customized>"}},
    };
    for (const auto& [text, items] : steps) {
        box.text = text;
        ComboBox1Exit(box);
        EXPECT_EQ(box.items, items) << text;
    }
}

}  // namespace
}  // namespace nodequest
