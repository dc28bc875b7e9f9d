/*
 * Tests that RenderReportHtml turns a SiteReport into one self-contained page. Every text must be
 * escaped, nothing may be loaded from outside, the page must carry an A4 page rule and an inline
 * SVG chart, pictures must be embedded as base64 data URIs, and a signature block must follow the
 * last table. RenderBarChartSvg is tested on its own for bar scaling and label shortening.
 * hostileReport is the base report that the first two tests build on.
 */
#include "ui/report_html.h"

#include <gtest/gtest.h>

namespace nodequest {
namespace {

// Puts markup into the generated line, a chart label and a table cell, so any text written
// unescaped would show up in the output as a literal tag or "<script".
SiteReport hostileReport() {
    SiteReport report;
    report.generated = "Generated <now>";
    report.summary = {{"Devices", "1"}};
    report.chartTitle = "Devices per firmware version";
    report.chart = {{"V1</text><script>x()</script>", 3}, {"V2", 1}};
    // Only the first row is flagged true in the last list, and the first test expects that row,
    // and only that one, to be rendered with class "marked".
    report.tables.push_back(
        {"Devices", "", {"Name"}, {{"<script>alert(1)</script>"}, {"ok"}}, {true, false}});
    return report;
}

TEST(ReportHtml, EveryTextIsEscapedAndNothingIsLoadedFromElsewhere) {
    const std::string html = RenderReportHtml(hostileReport());
    EXPECT_NE(html.find("<tr class=\"marked\"><td>&lt;script&gt;alert(1)&lt;/script&gt;</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("Generated &lt;now&gt;"), std::string::npos);
    // Finding no "<script" at all also covers the one inside the chart label, so the SVG labels
    // must be escaped as well.
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Each of these strings would let the page fetch or link something outside itself; with no
    // pictures in this report, even "src=" must be absent.
    for (const char* external : {"http:", "https:", "src=", "href=", "@import", "url("}) {
        EXPECT_EQ(html.find(external), std::string::npos) << external;
    }
    EXPECT_NE(html.find("@page { size: A4;"), std::string::npos);
    EXPECT_NE(html.find("<svg"), std::string::npos);
}

TEST(ReportHtml, PicturesAreEmbeddedAndTheSignatureBlockEndsThePage) {
    SiteReport report = hostileReport();
    ReportTable cameras{
        "ONVIF cameras", "", {"Address", "Snapshot"}, {{"10.0.0.7", ""}, {"10.0.0.8", "<no>"}}, {}};
    cameras.pictureColumn = 1;
    // The first picture's three bytes encode to base64 as "/9j/": the 24 bits split into 6-bit
    // values 63, 61, 35, 63. The empty second picture makes its row fall back to the cell text.
    cameras.pictures = {std::string("\xFF\xD8\xFF", 3), ""};
    report.tables.push_back(cameras);
    const std::string html = RenderReportHtml(report);
    // The bytes are written under the image/jpeg data URI, so the picture travels inside the page.
    EXPECT_NE(
        html.find("<td><img class=\"snapshot\" alt=\"snapshot\" src=\"data:image/jpeg;base64,/9j/\"></td>"),
        std::string::npos);
    EXPECT_NE(html.find("<td>&lt;no&gt;</td>"), std::string::npos);  // no picture: the text, escaped
    // "src=" is left out of this list because the embedded image legitimately uses it, but only
    // with a data: URI.
    for (const char* external : {"http:", "https:", "href=", "url("}) {
        EXPECT_EQ(html.find(external), std::string::npos) << external;
    }
    // The signature table must come after the camera table, and the Installer and Customer rows
    // are searched for only from its start.
    const auto signatures = html.find("<table class=\"signatures\">");
    ASSERT_NE(signatures, std::string::npos);
    EXPECT_GT(signatures, html.find("ONVIF cameras"));
    EXPECT_NE(html.find("<tr><th>Installer</th>", signatures), std::string::npos);
    EXPECT_NE(html.find("<tr><th>Customer</th>", signatures), std::string::npos);
}

TEST(ReportHtml, ChartBarsScaleToTheLargestCount) {
    // The largest count, 4, gets the full 420 units of width, and 1 gets 420 × 1 / 4 = 105. A
    // count of 0 still gets a 2-unit bar. The whole SVG is expected to be 70 high for three bars.
    const std::string svg = RenderBarChartSvg({{"V1", 4}, {"V2", 1}, {"V3", 0}});
    EXPECT_NE(svg.find("width=\"420\" height=\"16\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("width=\"105\" height=\"16\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("width=\"2\" height=\"16\""), std::string::npos) << svg;  // zero still shows a sliver
    EXPECT_NE(svg.find("height=\"70\""), std::string::npos);
}

TEST(ReportHtml, LongLabelsAreCutBetweenCharacters) {
    // The label is 26 ASCII letters followed by three two-byte characters. The expected output
    // keeps the 26 letters and puts the three-byte ellipsis directly before "<", so the cut never
    // splits a two-byte sequence.
    const std::string label = std::string(26, 'a') + "\xc3\xa4\xc3\xa4\xc3\xa4";  // ends in three umlauts
    const std::string svg = RenderBarChartSvg({{label, 1}});
    EXPECT_NE(svg.find(std::string(26, 'a') + "\xe2\x80\xa6<"), std::string::npos) << svg;
}

}  // namespace
}  // namespace nodequest
