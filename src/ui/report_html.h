#pragma once

#include <string>

#include "ui/site_report.h"

namespace nodequest {

// The report as one self-contained HTML page: its styles inline, its chart an inline SVG, nothing
// loaded from anywhere, laid out to print on A4. Every text of the report is escaped.
std::string RenderReportHtml(const SiteReport& report);

// The chart as an inline SVG of horizontal bars, one per label, scaled to the largest count.
std::string RenderBarChartSvg(const std::vector<ReportBar>& bars);

}  // namespace nodequest
