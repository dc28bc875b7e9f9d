/*
 * Renders a SiteReport into one HTML page by string concatenation. RenderReportHtml writes the
 * head with the inline style, then the title, the generated line, the summary table, an optional
 * bar chart, each report table and the signature block, in that order, appending the fragments its
 * helpers return. Every report text passes through EscapeMarkup before it enters the markup, and
 * pictures are embedded as base64 data URIs.
 */
#include "ui/report_html.h"

#include <algorithm>

#include "common/base64.h"
#include "common/markup_text.h"

namespace nodequest {
namespace {

// The print rules repeat table headers on each page, keep rows and the signature block from
// splitting across pages, and fix the table layout so long cells wrap anywhere instead of widening
// columns.
constexpr const char* kStyle = R"(
@page { size: A4; margin: 14mm 12mm; }
body { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 10pt; color: #111; margin: 0; }
h1 { font-size: 17pt; margin: 0 0 2mm 0; }
h2 { font-size: 12.5pt; margin: 7mm 0 2mm 0; border-bottom: 0.4mm solid #333; }
.generated { color: #555; margin-bottom: 5mm; }
.summary { border-collapse: collapse; margin-bottom: 4mm; }
.summary th { text-align: left; padding: 1mm 4mm 1mm 0; vertical-align: top; }
.summary td { padding: 1mm 0; }
table.rows { border-collapse: collapse; width: 100%; font-size: 8.5pt; }
table.rows th { background: #e4e8ee; text-align: left; padding: 1.2mm; border: 0.2mm solid #9aa3ad; }
table.rows td { padding: 1.2mm; border: 0.2mm solid #c3c9d0; vertical-align: top; overflow-wrap: break-word; }
table.rows tr.marked td { background: #fdecea; }
table.rows thead { display: table-header-group; }
table.rows tr { page-break-inside: avoid; }
.note { color: #555; margin: 0 0 2mm 0; }
img.snapshot { width: 48mm; height: 27mm; object-fit: contain; display: block; }
table.signatures { border-collapse: collapse; width: 100%; margin-top: 4mm; page-break-inside: avoid; }
table.signatures th { text-align: left; width: 22mm; padding: 6mm 2mm 1mm 0; }
table.signatures td { border-bottom: 0.3mm solid #333; padding: 6mm 2mm 1mm 0; }
table.signatures td.label { border: none; color: #555; width: 16mm; font-size: 8.5pt; }
svg text { font-family: "DejaVu Sans", Arial, Helvetica, sans-serif; font-size: 11px; }
@media screen { body { margin: 8mm; } }
@media print { table.rows { table-layout: fixed; } table.rows td { overflow-wrap: anywhere; } }
)";

// One row per summary pair, with the label in a header cell, in the order report.summary holds
// them.
std::string summaryHtml(const SiteReport& report) {
    std::string html = "<table class=\"summary\">\n";
    for (const auto& [label, value] : report.summary) {
        html += "<tr><th>" + EscapeMarkup(label) + "</th><td>" + EscapeMarkup(value) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

// The picture inside the page itself, so the report stays one file; the style scales it to the column.
std::string pictureHtml(const std::string& jpeg) {
    return "<img class=\"snapshot\" alt=\"snapshot\" src=\"data:image/jpeg;base64," + EncodeBase64(jpeg) +
           "\">";
}

// Lines to write on by hand once the report is printed.
std::string signaturesHtml(const std::vector<std::string>& signatories) {
    // With no signatories, not even the Handover heading is written.
    if (signatories.empty()) {
        return "";
    }
    std::string html = "<h2>Handover</h2>\n<table class=\"signatures\">\n";
    for (const auto& who : signatories) {
        html += "<tr><th>" + EscapeMarkup(who) +
                "</th><td class=\"label\">Name</td><td></td><td class=\"label\">Signature</td><td></td>"
                "<td class=\"label\">Date</td><td></td></tr>\n";
    }
    return html + "</table>\n";
}

// Marks and pictures are looked up by row index; when those vectors are shorter than rows, the
// later rows are simply unmarked and unpictured. A picture replaces a cell's text only in
// pictureColumn, and only when its bytes are non-empty.
std::string tableHtml(const ReportTable& table) {
    std::string html = "<h2>" + EscapeMarkup(table.title) + "</h2>\n";
    if (!table.note.empty()) {
        html += "<p class=\"note\">" + EscapeMarkup(table.note) + "</p>\n";
    }
    html += "<table class=\"rows\">\n<thead><tr>";
    for (const auto& column : table.columns) {
        html += "<th>" + EscapeMarkup(column) + "</th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const bool marked = index < table.marked.size() && table.marked[index];
        html += marked ? "<tr class=\"marked\">" : "<tr>";
        const auto& cells = table.rows[index];
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const bool pictured = static_cast<int>(column) == table.pictureColumn &&
                                  index < table.pictures.size() && !table.pictures[index].empty();
            html += "<td>" + (pictured ? pictureHtml(table.pictures[index]) : EscapeMarkup(cells[column])) +
                    "</td>";
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n";
}

// A label cut to fit beside the bars, never inside a UTF-8 sequence.
std::string shortened(const std::string& label) {
    constexpr std::size_t kLabelLimit = 28;
    if (label.size() <= kLabelLimit) {
        return label;
    }
    // Index 27 keeps 27 bytes plus the ellipsis. If byte 27 continues a multi-byte character, the
    // cut moves back to that character's lead byte, so the whole character is dropped.
    std::size_t cut = kLabelLimit - 1;
    while (cut > 0 && (static_cast<unsigned char>(label[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return label.substr(0, cut) + "\u2026";
}

}  // namespace

std::string RenderBarChartSvg(const std::vector<ReportBar>& bars) {
    constexpr int kLabelWidth = 170;
    constexpr int kBarArea = 420;
    constexpr int kRowHeight = 22;
    // Starting at 1 keeps the division below from dividing by zero for an empty list or all-zero
    // counts.
    int largest = 1;
    for (const auto& bar : bars) {
        largest = std::max(largest, bar.count);
    }
    // Each bar takes 22 pixels of height, with 2 pixels of margin above and below the whole chart.
    const int height = static_cast<int>(bars.size()) * kRowHeight + 4;
    std::string svg = "<svg width=\"" + std::to_string(kLabelWidth + kBarArea + 50) + "\" height=\"" +
                      std::to_string(height) + "\" role=\"img\">\n";
    for (std::size_t index = 0; index < bars.size(); ++index) {
        const int y = static_cast<int>(index) * kRowHeight + 2;
        // Bars scale linearly to the largest count over 420 pixels, with a 2-pixel minimum so a
        // zero count still shows: counts 5 and 20 give widths 105 and 420.
        const int width = std::max(2, bars[index].count * kBarArea / largest);
        const std::string label = shortened(bars[index].label);
        svg += "<text x=\"" + std::to_string(kLabelWidth - 6) + "\" y=\"" + std::to_string(y + 15) +
               "\" text-anchor=\"end\">" + EscapeMarkup(label) + "</text>";
        svg += "<rect x=\"" + std::to_string(kLabelWidth) + "\" y=\"" + std::to_string(y + 2) +
               "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(kRowHeight - 6) +
               "\" fill=\"#3b6ea5\"/>";
        // The count sits 6 pixels right of its bar's end, and the label is right-aligned 6 pixels
        // left of the bar area.
        svg += "<text x=\"" + std::to_string(kLabelWidth + width + 6) + "\" y=\"" + std::to_string(y + 15) +
               "\">" + std::to_string(bars[index].count) + "</text>\n";
    }
    return svg + "</svg>\n";
}

std::string RenderReportHtml(const SiteReport& report) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       EscapeMarkup(report.title) + "</title>\n<style>" + kStyle +
                       "</style>\n</head>\n<body>\n";
    html += "<h1>" + EscapeMarkup(report.title) + "</h1>\n";
    html += "<div class=\"generated\">" + EscapeMarkup(report.generated) + "</div>\n";
    html += summaryHtml(report);
    // The chart and its heading appear only when there are bars.
    if (!report.chart.empty()) {
        html += "<h2>" + EscapeMarkup(report.chartTitle) + "</h2>\n" + RenderBarChartSvg(report.chart);
    }
    for (const auto& table : report.tables) {
        html += tableHtml(table);
    }
    html += signaturesHtml(report.signatories);
    return html + "</body>\n</html>\n";
}

}  // namespace nodequest
