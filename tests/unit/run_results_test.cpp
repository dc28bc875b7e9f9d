#include "ui/run_results.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(RunResults, TheThreeShapesAreToldApartByTheirKeys) {
    const struct {
        const char* text;
        RunResults::Kind kind;
    } cases[] = {
        {R"([{"mac":"00:01","found_ip":"","planned_ip":"10.0.0.9","outcome":"not found","problems":[]}])",
         RunResults::kPlan},
        {R"([{"ip":"10.0.0.5","port":"80","before":"V1","after":"V2","outcome":"upgraded","detail":""}])",
         RunResults::kRollout},
        {R"([{"ip":"10.0.0.5","port":"80","result":"changed"}])", RunResults::kPasswords},
    };
    for (const auto& c : cases) {
        RunResults results;
        std::string error;
        ASSERT_TRUE(ReadRunResults(c.text, results, error)) << c.text << error;
        EXPECT_EQ(results.kind, c.kind) << c.text;
        EXPECT_EQ(results.rows.size(), 1u);
    }
}

TEST(RunResults, OtherTextsAreRefused) {
    for (const char* text :
         {"[]", "{}", "[1]", "not json", R"([{"ip":"1.1.1.1"}])",
          R"([{"ip":"1","port":"80","result":"changed"},{"mac":"x","planned_ip":"y","outcome":"z"}])"}) {
        RunResults results;
        std::string error;
        EXPECT_FALSE(ReadRunResults(text, results, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(RunResults, ValuesReadAsTextListsJoined) {
    const nlohmann::json row = {{"a", "x"}, {"b", {"one", "two", 3}}, {"c", 80}, {"d", nullptr}};
    EXPECT_EQ(ResultText(row, "a"), "x");
    EXPECT_EQ(ResultText(row, "b"), "one; two");
    EXPECT_EQ(ResultText(row, "c"), "80");
    EXPECT_EQ(ResultText(row, "d"), "");
    EXPECT_EQ(ResultText(row, "missing"), "");
}

}  // namespace
}  // namespace nodequest
