/*
 * Tests RowNotes, which merges per-device search problems and the changes found by CompareSince
 * into a mark and tooltip for each row, keyed by IP and MAC, plus one listing of everything. set
 * has to run before note, anyMark, problemCount or listing, and clear empties the listing again.
 * Problems with an empty IP and MAC are search-wide: they are counted and listed but attached to
 * no row.
 */
#include "ui/row_notes.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Firmware is fixed, so the only difference between searches that the comparison can report is the
// name.
nlohmann::json row(const std::string& ip, const std::string& mac, const std::string& name = "cam") {
    return {{"ip", ip}, {"mac", mac}, {"name", name}, {"firmware", "V1"}};
}

TEST(RowNotes, ProblemsAndChangesMarkTheirRowsAndListTogether) {
    // Three problems: one search-wide, and two on the same device; all three are counted by
    // problemCount.
    const SearchProblems problems = {{"", "", "The receive store filled."},
                                     {"10.0.0.1", "00:01", "Address conflict."},
                                     {"10.0.0.1", "00:01", "Bad gateway."}};
    // The earlier search had 00:01 named "cam", 00:02 as "old" and 00:03 as "Lobby". The current
    // one renames 00:01, keeps 00:02, drops 00:03 and adds 00:04.
    const std::vector<nlohmann::json> earlier = {row("10.0.0.1", "00:01"), row("10.0.0.2", "00:02", "old"),
                                                 row("10.0.0.3", "00:03", "Lobby")};
    const std::vector<nlohmann::json> rows = {row("10.0.0.1", "00:01", "renamed"),
                                              row("10.0.0.2", "00:02", "old"), row("10.0.0.4", "00:04")};
    const SinceComparison since = CompareSince(earlier, rows);
    RowNotes notes;
    notes.set(problems, rows, &since);
    EXPECT_TRUE(notes.anyMark());
    EXPECT_EQ(notes.problemCount(), 3);
    const RowNote first = notes.note("10.0.0.1", "00:01");
    // A row with both problems and a change gets the problem mark, and its tooltip lists the
    // problems first and then the change.
    EXPECT_EQ(first.mark, RowNote::kProblem);
    EXPECT_EQ(first.tooltip,
              "Address conflict.\nBad gateway.\nchanged since the earlier search: name cam -> renamed");
    EXPECT_EQ(notes.note("10.0.0.2", "00:02").mark, RowNote::kNone);
    EXPECT_EQ(notes.note("10.0.0.4", "00:04").mark, RowNote::kSince);
    // The listing runs search-wide problems, then row problems, then changes, new rows and gone
    // rows. The gone row appears only here, under its earlier name, because it has no current row
    // to mark.
    EXPECT_EQ(notes.listing(),
              "The receive store filled.\n"
              "10.0.0.1 00:01: Address conflict.\n"
              "10.0.0.1 00:01: Bad gateway.\n"
              "10.0.0.1 00:01: changed since the earlier search: name cam -> renamed\n"
              "10.0.0.4 00:04: new since the earlier search\n"
              "10.0.0.3 00:03: gone since the earlier search (Lobby)\n");
}

TEST(RowNotes, ACleanSearchWithoutComparisonMarksNothing) {
    RowNotes notes;
    // A null comparison means no "since" notes; the search-wide problem is still counted, but no
    // row is marked.
    notes.set({{"", "", "search-wide"}}, {row("10.0.0.1", "00:01")}, nullptr);
    EXPECT_FALSE(notes.anyMark());
    EXPECT_EQ(notes.problemCount(), 1);
    EXPECT_EQ(notes.note("10.0.0.1", "00:01").tooltip, "");
    notes.clear();
    EXPECT_EQ(notes.listing(), "");
}

}  // namespace
}  // namespace nodequest
