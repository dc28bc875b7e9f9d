// The handover report of a simulated site as headless Chromium renders it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

#include "integration/loopback_helpers.h"
#include "sim/fleet_generator.h"
#include "sim/relay_tcp_server.h"
#include "sim/solid_jpeg.h"
#include "support/run_command.h"
#include "ui/report_file.h"
#include "ui/search_rows.h"

namespace nodequest {
namespace {

// Chromium as Debian packages it; "" when it is not installed here.
std::string chromiumProgram() {
    // A zero exit status from "chromium --version" counts as installed. Any other status gives the
    // empty name, and SetUp then skips the test.
    const test::CommandResult version = test::RunProgram({"chromium", "--version"});
    return version.status == 0 ? "chromium" : "";
}

std::vector<std::string> chromium(const std::string& program, std::vector<std::string> arguments) {
    // Headless, with no sandbox and no GPU, so the browser draws without a display. The caller's
    // arguments follow these flags.
    std::vector<std::string> command = {program, "--headless", "--no-sandbox", "--disable-gpu"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

// The share of pixels that are not (near) white.
double inkShare(const QImage& image) {
    long long ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as ink when its grey level is below 200 of 255, so white (255) and
            // very light greys do not count.
            ink += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
        }
    }
    // The share is ink pixels over all pixels. For the 900 by 1270 window (1,143,000 pixels), a
    // share of 0.02 means about 22,860 ink pixels.
    return static_cast<double>(ink) / (static_cast<double>(image.width()) * image.height());
}

class ReportRender : public ::testing::Test {
  protected:
    void SetUp() override {
        program = chromiumProgram();
        if (program.empty()) {
            GTEST_SKIP() << "Chromium is not installed (scripts/setup installs it)";
        }
        // Device 1 gets a name that is an HTML script and device 3 a gateway in 10.51 while the
        // fleet starts at 10.50.0.10. The report must show the first as text and warn about the
        // second.
        setField(fleet.devices[1].record.name, "<script>alert(1)</script>");
        setField(fleet.devices[3].record.gateway, "10.51.0.1");
        // The relay must be listening before the search, which reaches the fleet only through it
        // at this loopback address.
        ASSERT_TRUE(relay.start(relayAddress));
        SearchRequest request;
        request.relaySelected = true;
        request.relayAddress = relayAddress;
        request.relayPause = std::chrono::milliseconds(50);
        const SearchResult result = RunSearch(request, log);
        // The report is built from the search result, so every simulated device must have been
        // found before the page is checked.
        ASSERT_EQ(result.table.devices.size(), fleet.devices.size());
        ASSERT_TRUE(
            WriteReportFile(reportPath, BuildSiteReport(SearchRows(result), {}, "Generated for a test")));
    }
    void TearDown() override {
        std::remove(reportPath.c_str());
        std::remove(picturePath.c_str());
    }

    std::string program;
    // Each fixture takes its own loopback address and names both files after it, so tests do not
    // write over each other's page or picture. relayAddress is declared before the two paths, so
    // it is set before they use it.
    std::string relayAddress = testing::NextLoopbackAddress();
    std::string reportPath = ::testing::TempDir() + "/nodequest_site_" + relayAddress + ".html";
    std::string picturePath = ::testing::TempDir() + "/nodequest_site_" + relayAddress + ".png";
    // Members are built in declaration order: fleet and log come before relay, which is
    // constructed from them.
    sim::Fleet fleet = sim::GenerateFleet(8, "10.50.0.10");
    Log log;
    sim::RelayTcpServer relay{fleet, log};
};

TEST_F(ReportRender, ChromiumDrawsTheReportAndShowsAHostileNameAsText) {
    const test::CommandResult shot = test::RunProgram(
        chromium(program, {"--screenshot=" + picturePath, "--window-size=900,1270", "file://" + reportPath}));
    ASSERT_EQ(shot.status, 0) << shot.errors;
    const QImage picture(QString::fromStdString(picturePath));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), 900);
    const double ink = inkShare(picture);
    // Between 2% and 60% ink tells a drawn page from a blank or flooded one. The top strip of 120
    // pixels must hold ink of its own, which the test takes as the title.
    EXPECT_GT(ink, 0.02) << "the page looks blank";
    EXPECT_LT(ink, 0.6) << "the page looks filled";
    EXPECT_GT(inkShare(picture.copy(0, 0, 900, 120)), 0.01) << "no title at the top";

    const test::CommandResult dom =
        test::RunProgram(chromium(program, {"--dump-dom", "file://" + reportPath}));
    ASSERT_EQ(dom.status, 0) << dom.errors;
    // The dumped DOM must show the hostile name as escaped text in a table cell, with no script
    // element anywhere. It must also carry the warning about the outlying gateway.
    EXPECT_NE(dom.output.find("<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>"), std::string::npos)
        << dom.output;
    EXPECT_EQ(dom.output.find("<script"), std::string::npos);
    EXPECT_NE(dom.output.find("The gateway 10.51.0.1 lies outside"), std::string::npos);
}

// The pixels of the picture that are (near) this colour.
int pixelsOfColour(const QImage& image, QColor colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The distance is the sum of the absolute red, green and blue differences, and a pixel
            // matches below 24. For example, (205, 25, 165) against (200, 30, 160) gives 5+5+5 =
            // 15 and counts.
            count += std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                                 std::abs(pixel.blue() - colour.blue()) <
                             24
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST_F(ReportRender, ChromiumDrawsTheCamerasPicturesInsideThePage) {
    RunResults snapshots;
    std::string error;
    // Two snapshot entries: one saved as cam.jpg and one refused with its reason. Only cam.jpg
    // gets picture bytes, a solid JPEG in the colour counted below.
    ASSERT_TRUE(ReadRunResults(R"([{"ip":"10.50.0.200","file":"cam.jpg","outcome":"saved"},
                                   {"ip":"10.50.0.201","file":"","outcome":"not a JPEG: starts with <html>"}])",
                               snapshots, error));
    snapshots.pictures["cam.jpg"] = sim::SolidColourJpeg(200, 30, 160);
    // This report has no device rows, only the snapshot run, so any pixels of that colour can come
    // only from the embedded picture.
    ASSERT_TRUE(WriteReportFile(reportPath, BuildSiteReport({}, {snapshots}, "Generated for a test")));
    const test::CommandResult shot = test::RunProgram(
        chromium(program, {"--screenshot=" + picturePath, "--window-size=900,1270", "file://" + reportPath}));
    ASSERT_EQ(shot.status, 0) << shot.errors;
    const QImage picture(QString::fromStdString(picturePath));
    ASSERT_FALSE(picture.isNull());
    // The camera's picture, scaled into its cell: thousands of pixels of its colour, drawn from the page
    // itself since nothing is loaded from elsewhere.
    EXPECT_GT(pixelsOfColour(picture, QColor(200, 30, 160)), 2000);
}

}  // namespace
}  // namespace nodequest
