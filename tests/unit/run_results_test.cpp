/*
 * Tests ReadRunResults, which parses a JSON array of result rows and decides its Kind from the
 * keys the rows carry, and ResultText, which reads one field of a row as display text. A text is
 * refused with a non-empty error unless every row fits one and the same kind.
 */
#include "ui/run_results.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

TEST(RunResults, TheShapesAreToldApartByTheirKeys) {
    // Each sample is one row with one kind's keys: mac and planned_ip for a plan, before and after
    // with a port for a rollout, result for passwords, the two offsets for clocks, user for camera
    // passwords, and file for snapshots.
    const struct {
        const char* text;
        RunResults::Kind kind;
    } cases[] = {
        {R"([{"mac":"00:01","found_ip":"","planned_ip":"10.0.0.9","outcome":"not found","problems":[]}])",
         RunResults::kPlan},
        {R"([{"ip":"10.0.0.5","port":"80","before":"V1","after":"V2","outcome":"upgraded","detail":""}])",
         RunResults::kRollout},
        {R"([{"ip":"10.0.0.5","port":"80","result":"changed"}])", RunResults::kPasswords},
        {R"([{"ip":"10.0.0.7","before_offset_s":7203,"after_offset_s":0,"outcome":"set","detail":""}])",
         RunResults::kClocks},
        {R"([{"ip":"10.0.0.7","user":"admin","outcome":"changed and verified","detail":""}])",
         RunResults::kCameraPasswords},
        {R"([{"ip":"10.0.0.7","file":"shots/10.0.0.7.jpg","outcome":"saved"}])", RunResults::kSnapshots},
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
    // Refused texts: an empty array, an object, a non-object element, text that is not JSON, a row
    // matching no kind, and two arrays that each mix rows of two different kinds.
    for (const char* text :
         {"[]", "{}", "[1]", "not json", R"([{"ip":"1.1.1.1"}])",
          R"([{"ip":"1","port":"80","result":"changed"},{"mac":"x","planned_ip":"y","outcome":"z"}])",
          R"([{"ip":"1","file":"a.jpg","outcome":"saved"},{"ip":"1","user":"u","outcome":"refused"}])"}) {
        RunResults results;
        std::string error;
        EXPECT_FALSE(ReadRunResults(text, results, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(RunResults, ValuesReadAsTextListsJoined) {
    // Lists are joined with "; " and non-text entries are skipped, so the 3 in b is dropped.
    // Numbers are written as digits, and null or absent keys give "".
    const nlohmann::json row = {{"a", "x"}, {"b", {"one", "two", 3}}, {"c", 80}, {"d", nullptr}};
    EXPECT_EQ(ResultText(row, "a"), "x");
    EXPECT_EQ(ResultText(row, "b"), "one; two");
    EXPECT_EQ(ResultText(row, "c"), "80");
    EXPECT_EQ(ResultText(row, "d"), "");
    EXPECT_EQ(ResultText(row, "missing"), "");
}

}  // namespace
}  // namespace nodequest
