#include "ui/since_comparison.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

nlohmann::json row(const std::string& ip, const std::string& mac, const std::string& name = "cam",
                   const std::string& firmware = "V1.0") {
    return {{"ip", ip}, {"mac", mac}, {"name", name}, {"firmware", firmware}, {"model", "NVS"}};
}

std::vector<std::string> sinceWords(const SinceComparison& comparison) {
    std::vector<std::string> words;
    for (const auto& mark : comparison.marks) {
        words.push_back(mark.since);
    }
    return words;
}

TEST(SinceComparison, MarksNewChangedSameAndListsGoneInTheirEarlierOrder) {
    const std::vector<nlohmann::json> earlier = {row("10.0.0.1", "00:01"), row("10.0.0.2", "00:02"),
                                                 row("10.0.0.3", "00:03"), row("10.0.0.4", "00:04"),
                                                 row("10.0.0.5", "00:05"), row("10.0.0.6", "00:06")};
    const std::vector<nlohmann::json> current = {
        row("10.0.0.1", "00:01"), row("10.0.0.9", "00:02"), row("10.0.0.3", "00:03", "door"),
        row("10.0.0.4", "00:04", "cam", "V2.0"), row("10.0.0.7", "00:07")};
    const SinceComparison comparison = CompareSince(earlier, current);
    EXPECT_EQ(sinceWords(comparison),
              (std::vector<std::string>{"same", "changed", "changed", "changed", "new"}));
    EXPECT_EQ(comparison.marks[1].was, earlier[1]);
    EXPECT_TRUE(comparison.marks[0].was.is_null());
    ASSERT_EQ(comparison.gone.size(), 2u);
    EXPECT_EQ(comparison.gone[0]["ip"], "10.0.0.5");
    EXPECT_EQ(comparison.gone[1]["ip"], "10.0.0.6");
    EXPECT_EQ(SinceChangeText(earlier[1], current[1]), "ip 10.0.0.2 -> 10.0.0.9");
    EXPECT_EQ(SinceChangeText(earlier[3], current[3]), "firmware V1.0 -> V2.0");
}

TEST(SinceComparison, OneMacAtTwoAddressesMatchesEachAddressToItsEarlierSelf) {
    const std::vector<nlohmann::json> earlier = {row("10.0.0.1", "00:01"), row("10.0.0.2", "00:01")};
    const std::vector<nlohmann::json> current = {row("10.0.0.2", "00:01"), row("10.0.0.1", "00:01")};
    const SinceComparison comparison = CompareSince(earlier, current);
    EXPECT_EQ(sinceWords(comparison), (std::vector<std::string>{"same", "same"}));
    EXPECT_TRUE(comparison.gone.empty());
}

TEST(SinceComparison, RowsWithoutARealMacMatchByAddress) {
    const std::vector<nlohmann::json> earlier = {row("10.0.0.1", "NULL"), row("10.0.0.2", "")};
    const std::vector<nlohmann::json> current = {row("10.0.0.2", ""), row("10.0.0.3", "NULL")};
    const SinceComparison comparison = CompareSince(earlier, current);
    EXPECT_EQ(sinceWords(comparison), (std::vector<std::string>{"same", "new"}));
    ASSERT_EQ(comparison.gone.size(), 1u);
    EXPECT_EQ(comparison.gone[0]["ip"], "10.0.0.1");
}

TEST(SinceComparison, NonTextValuesCountAsEmpty) {
    const nlohmann::json odd = {{"ip", true}, {"mac", "00:01"}};
    const SinceComparison comparison = CompareSince({odd}, {row("", "00:01", "", "")});
    EXPECT_EQ(sinceWords(comparison), (std::vector<std::string>{"same"}));
}

}  // namespace
}  // namespace nodequest
