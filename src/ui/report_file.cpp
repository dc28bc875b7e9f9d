#include "ui/report_file.h"

#include "platform/replacement_file.h"
#include "ui/report_html.h"

namespace nodequest {

std::string ReportGeneratedText(const std::tm& localTime) {
    char when[32];
    std::strftime(when, sizeof(when), "%Y-%m-%d %H:%M", &localTime);
    return std::string("Generated on ") + when + " by Nodequest " + NODEQUEST_VERSION;
}

bool WriteReportFile(const std::filesystem::path& file, const SiteReport& report) {
    ReplacementFile output(file);
    if (!output.isOpen()) {
        return false;
    }
    output.write(RenderReportHtml(report));
    return output.commit();
}

}  // namespace nodequest
