/*
 * Tests BuildSiteReport, which takes device records as JSON, run results read by ReadRunResults,
 * and a header line. It returns summary label/value pairs, a firmware chart and titled tables with
 * a mark per row for rows needing attention. The devices table comes first; each run result adds a
 * table after it, except camera runs, which merge into one table of cameras.
 */
#include "ui/site_report.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

nlohmann::json device(const std::string& ip, const std::string& mac, const std::string& model,
                      const std::string& firmware, const std::string& gateway = "10.0.0.1") {
    return {{"model", model},       {"name", "cam " + ip},        {"ip", ip},
            {"mac", mac},           {"netmask", "255.255.255.0"}, {"gateway", gateway},
            {"firmware", firmware}, {"trigger_port", "80"},       {"source", "broadcast"}};
}

// Returns "(missing)" for an absent label so the comparison fails visibly.
std::string summaryValue(const SiteReport& report, const std::string& label) {
    for (const auto& [key, value] : report.summary) {
        if (key == label) {
            return value;
        }
    }
    return "(missing)";
}

TEST(SiteReport, SummaryCountsModelsFirmwareProblemsAndWeakPasswords) {
    const std::vector<nlohmann::json> devices = {
        device("10.0.0.5", "00:01", "IPCam-200", "V1.2"), device("10.0.0.6", "00:02", "IPCam-200", "V1.3"),
        device("10.0.0.7", "00:03", "NVR-16", "V1.2", "10.9.9.9"), device("10.0.0.8", "00:04", "NVR-16", "")};
    RunResults passwords;
    std::string error;
    // One weak and one changed password result, keyed by IP and port.
    ReadRunResults(R"([{"ip":"10.0.0.5","port":"80","result":"factory password"},
                       {"ip":"10.0.0.6","port":"80","result":"changed"}])",
                   passwords, error);
    const SiteReport report = BuildSiteReport(devices, {passwords}, "Generated now");
    EXPECT_EQ(summaryValue(report, "Devices"), "4");
    EXPECT_EQ(summaryValue(report, "Models"), "IPCam-200 (2), NVR-16 (2)");
    // An empty firmware string is counted as unknown.
    EXPECT_EQ(summaryValue(report, "Firmware versions"), "V1.2 (2), V1.3 (1), unknown (1)");
    EXPECT_EQ(summaryValue(report, "Devices with problems"), "1");
    EXPECT_EQ(summaryValue(report, "On a factory, listed or no password"), "1");
    // The chart has one bar per firmware version, unknown included.
    ASSERT_EQ(report.chart.size(), 3u);
    EXPECT_EQ(report.chart[0].label, "V1.2");
    EXPECT_EQ(report.chart[0].count, 2);

    ASSERT_EQ(report.tables.size(), 2u);
    const ReportTable& table = report.tables[0];
    EXPECT_EQ(table.columns,
              (std::vector<std::string>{"Model", "Name", "MAC", "Address", "Netmask", "Gateway", "Firmware",
                                        "Source", "Problems", "Password"}));
    EXPECT_EQ(table.rows[0][9], "factory password");
    // Row 0 is marked for its factory password and row 2 for its gateway problem.
    EXPECT_EQ(table.marked, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(table.rows[2][8].rfind("The gateway 10.9.9.9", 0), 0u);
    EXPECT_EQ(report.tables[1].title, "Password check");
}

TEST(SiteReport, RunTablesFollowTheDevicesAndMarkWhatNeedsMore) {
    RunResults plan;
    RunResults rollout;
    std::string error;
    ASSERT_TRUE(ReadRunResults(
        R"([{"mac":"00:01","found_ip":"10.0.0.5","planned_ip":"10.0.0.50","outcome":"verified","problems":[]},
            {"mac":"00:09","found_ip":"","planned_ip":"10.0.0.59","outcome":"not found","problems":["absent","again"]}])",
        plan, error));
    ASSERT_TRUE(ReadRunResults(
        R"([{"ip":"10.0.0.5","port":"80","before":"V1","after":"V2","outcome":"upgraded","detail":""}])",
        rollout, error));
    const SiteReport report =
        BuildSiteReport({device("10.0.0.5", "00:01", "IPCam-200", "V2")}, {plan, rollout}, "");
    ASSERT_EQ(report.tables.size(), 3u);
    EXPECT_EQ(report.tables[1].title, "Address plan");
    // A plan row lists MAC, found IP, planned IP, outcome, and the problems joined by "; ".
    EXPECT_EQ(report.tables[1].rows[1],
              (std::vector<std::string>{"00:09", "", "10.0.0.59", "not found", "absent; again"}));
    // The "not found" row is marked and the verified one is not; the upgraded rollout row below is
    // not marked either.
    EXPECT_EQ(report.tables[1].marked, (std::vector<bool>{false, true}));
    EXPECT_EQ(report.tables[2].title, "Firmware rollout");
    EXPECT_EQ(report.tables[2].marked, (std::vector<bool>{false}));
    EXPECT_EQ(report.tables[0].columns.size(), 9u);  // no password column without a password check
}

TEST(SiteReport, ProblemsTheExportCarriedAreKeptOnce) {
    nlohmann::json row = device("10.0.0.5", "00:01", "IPCam-200", "V2", "10.9.9.9");
    const SiteReport first = BuildSiteReport({row}, {}, "");
    // The row now carries an earlier problem plus the text the report computed itself. The result
    // joins them with a space and does not repeat the computed one.
    row["problems"] = {"Outside every subnet", first.tables[0].rows[0][8]};
    const SiteReport report = BuildSiteReport({row}, {}, "");
    EXPECT_EQ(report.tables[0].rows[0][8], "Outside every subnet " + first.tables[0].rows[0][8]);
}

// A failed read is reported through the expectation, but the run is still returned.
RunResults cameraRun(const char* json) {
    RunResults run;
    std::string error;
    EXPECT_TRUE(ReadRunResults(json, run, error)) << error;
    return run;
}

TEST(SiteReport, CameraRunsMakeOneTableOfTheCamerasWithTheirPictures) {
    const RunResults clocks = cameraRun(
        R"([{"ip":"10.0.0.7","before_offset_s":7203,"after_offset_s":0,"outcome":"set","detail":"offset now 0 s",
             "checked_at":"2026-12-13T21:40:05Z"},
            {"ip":"10.0.0.8","before_offset_s":-40,"after_offset_s":-40,"outcome":"ignored","detail":"offset still -40 s"},
            {"ip":"10.0.0.9","before_offset_s":3,"after_offset_s":null,"outcome":"read","detail":"offset +3 s"}])");
    const RunResults passwords = cameraRun(
        R"([{"ip":"10.0.0.8","user":"admin","outcome":"changed and verified","detail":"","checked_at":"2026-12-13T21:41:00Z"},
            {"ip":"10.0.0.7","user":"admin","outcome":"refused","detail":"Sender not authorized"}])");
    RunResults snapshots = cameraRun(
        R"([{"ip":"10.0.0.7","file":"a.jpg","outcome":"saved"},{"ip":"10.0.0.9","file":"","outcome":"not a JPEG: starts with <html"},
            {"ip":"10.0.0.8","file":"gone.jpg","outcome":"saved"}])");
    // Pictures are looked up by the snapshot's file name, and gone.jpg has no entry.
    snapshots.pictures["a.jpg"] = "\xFF\xD8jpeg";
    const SiteReport report =
        BuildSiteReport({device("10.0.0.5", "00:01", "IPCam-200", "V2")}, {clocks, passwords, snapshots}, "");
    ASSERT_EQ(report.tables.size(), 2u);  // the devices, then the cameras: no table per camera run
    const ReportTable& cameras = report.tables[1];
    EXPECT_EQ(cameras.title, "ONVIF cameras");
    // The picture column says which cell the pictures vector belongs to.
    EXPECT_EQ(cameras.pictureColumn, 1);
    ASSERT_EQ(cameras.rows.size(), 3u);
    // Columns are IP, picture, offset, clock outcome with detail, password outcome with detail,
    // and a check stamp labelled by the run it came from. The offset is the after value, or the
    // before value when after is null, as "+3 s" shows below.
    EXPECT_EQ(cameras.rows[0],
              (std::vector<std::string>{"10.0.0.7", "", "0 s", "set (offset now 0 s)",
                                        "refused (Sender not authorized)", "clock 2026-12-13T21:40:05Z"}));
    EXPECT_EQ(cameras.pictures[0], "\xFF\xD8jpeg");
    EXPECT_EQ(cameras.rows[1][2], "-40 s");
    EXPECT_EQ(cameras.rows[1][4], "changed and verified");
    EXPECT_EQ(cameras.rows[1][5], "password 2026-12-13T21:41:00Z");
    // A saved snapshot whose file is missing puts its name in the picture cell.
    EXPECT_NE(cameras.rows[1][1].find("gone.jpg"), std::string::npos);  // saved, but the file is missing
    EXPECT_EQ(cameras.rows[2][1], "not a JPEG: starts with <html");
    EXPECT_EQ(cameras.rows[2][2], "+3 s");
    EXPECT_EQ(cameras.pictures[2], "");
    // Refused password; clock ignored and picture missing; no snapshot. A good read alone would pass.
    EXPECT_EQ(cameras.marked, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(summaryValue(report, "ONVIF cameras needing attention"), "3 of 3");

    // A clock read with no other runs leaves the camera unmarked. The camera table still comes
    // second, after an empty devices table.
    const SiteReport good = BuildSiteReport({}, {cameraRun(R"([{"ip":"10.0.0.9","before_offset_s":-10,
        "after_offset_s":null,"outcome":"read","detail":""}])")},
                                            "");
    EXPECT_EQ(good.tables[1].marked, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace nodequest
